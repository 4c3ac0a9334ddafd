/*
 * Pairs a column of tab buttons with a stack of pages, using one index for both. SettingHomeState
 * holds the current and hovered tab: the buttons report clicks and hovering to it and read it back
 * when they paint, and it is given a callback that switches the stack. The constructor builds all
 * pages up front, and rebuildView updates the labels and brings the stack in line with the state.
 */
#include "pages/settings/widgets/SettingHomePage.h"

#include <QHBoxLayout>
#include <QAbstractButton>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "pages/settings/SettingsTabs.h"
#include "shell/controls/TabPill.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

// One tab of the left panel: the accent bar and the dark highlight when
// current, the grey highlight when hovered, the label indented 50.
class SettingTabButton final : public QAbstractButton {
public:
    // Keeps a reference to the page's state and stores no selection of its own. WA_Hover makes Qt
    // repaint the button when the mouse enters or leaves.
    SettingTabButton(SettingHomeState& state, int index, QWidget* parent)
        : QAbstractButton(parent), state_(state), index_(index) {
        setFixedHeight(scaleHeightPx(90));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        connect(this, &QAbstractButton::clicked, this, [this] { state_.switchSettingTab(index_); });
    }
    void setLabel(const QString& label) {
        label_ = label;
        update();
    }

protected:
    void enterEvent(QEnterEvent*) override { state_.hoverTab(index_); }
    void leaveEvent(QEvent*) override { state_.leaveTab(index_); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double rowHeight = scaleHeight(55);
        // Centres the pill in the taller button: in design pixels (90 - 55) / 2 leaves 17.5 above
        // and below.
        const double top = (height() - rowHeight) / 2;
        const bool current = state_.currentTab() == index_;
        const bool hovered = state_.hoveredTab() == index_;
        paintTabPill(painter, QRectF(0, top, width(), rowHeight), current, hovered,
                     {theme::kFaintButton, theme::kGrey});
        painter.setPen(Qt::white);
        painter.setFont(theme::font(bodyTextSize()));
        painter.drawText(QRectF(scaleWidth(50), top, width() - scaleWidth(50), rowHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, label_);
    }

private:
    SettingHomeState& state_;
    int index_;
    QString label_;
};

SettingHomePage::SettingHomePage(PageContext& context, QWidget* parent)
    : PageView(std::make_unique<SettingHomeState>(context), parent),
      state_(static_cast<SettingHomeState*>(&state())) {
    setObjectName("SettingHomePage");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* panel = new QWidget(this);
    panel->setObjectName("settingTabs");
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, theme::color(theme::kPanel));
    panel->setPalette(palette);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, scaleHeightPx(150), 0, scaleHeightPx(120));
    column->setSpacing(0);
    const auto& tabs = settingsTabPages();
    // The position in settingsTabPages becomes the button's index, so the page loop below must
    // walk the same list in the same order.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto* tab = new SettingTabButton(*state_, static_cast<int>(i), panel);
        tab->setObjectName(QString::fromStdString(tabs[i].textKey));
        tabs_.push_back(tab);
        column->addWidget(tab);
    }
    column->addStretch(1);
    row->addWidget(panel, 1);

    view_ = new QStackedWidget(this);
    std::vector<LifecyclePage*> lifecycle;
    for (const auto& tab : tabs) {
        // A null page still takes its place in both vectors, and the stack gets an empty widget
        // for it. Without that, a missing page 1 would make tab 2 open page 3.
        PageView* page = PageFactory::forThisThread().build(tab.pageName, context, view_);
        pages_.push_back(page);
        lifecycle.push_back(page);
        view_->addWidget(page != nullptr ? static_cast<QWidget*>(page) : new QWidget(view_));
    }
    // Stretch 5 against the panel's 1 splits the width in sixths: of 1920 pixels, 320 go to the
    // tabs and 1600 to the page.
    row->addWidget(view_, 5);
    state_->setPages(std::move(lifecycle));
    state_->setJumpTo([this](int index) { view_->setCurrentIndex(index); });
    rebuildView();
}

// Gives null for an index outside the tabs and also for a tab whose page was not built.
PageView* SettingHomePage::tabPage(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < pages_.size() ? pages_[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

// Gives null for a negative index or one past the last tab.
SettingTabButton* SettingHomePage::tabButton(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < tabs_.size() ? tabs_[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

void SettingHomePage::rebuildView() {
    const auto& tabs = settingsTabPages();
    for (std::size_t i = 0; i < tabs_.size() && i < tabs.size(); ++i) {
        tabs_[i]->setLabel(QString::fromStdString(state_->language().translate(tabs[i].textKey)));
        tabs_[i]->update();
    }
    // Follows the state's current tab, and leaves the stack alone when it already shows that page.
    if (view_ != nullptr && view_->currentIndex() != state_->currentTab()) view_->setCurrentIndex(state_->currentTab());
}

}  // namespace luxa::pages
