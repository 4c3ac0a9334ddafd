/*
 * Lays out the tab bar beside a stack of tab pages and leaves the decisions to HomePageState.
 * Clicks and hovering go from the bar's buttons to the state; the state answers through
 * rebuildView, which lays out and repaints the bar, and through the tab-shown callback, which
 * turns the stack. Record order ties the parts together: items_, pages_, the stack and the state's
 * page list use the same positions. The constructor builds the state first, then the bar and
 * pages, and hooks up the callbacks last.
 */
#include "pages/home/HomePage.h"

#include <QAbstractButton>
#include <QEnterEvent>

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "device/colour/ColorOutput.h"
#include "model/ConfigStores.h"
#include "pages/home/NestedPageHost.h"
#include "shell/controls/TabPill.h"
#include "shell/controls/TextLabel.h"
#include "shell/dialogs/DialogModel.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// A manager supplied by the context wins; otherwise the shared instance is used.
model::ProductManager& productsOf(PageContext& context) {
    return context.services.products != nullptr ? *context.services.products : model::ProductManager::instance();
}

// Same rule as productsOf, but the fallback is the store of the calling thread.
model::PreferencesService& preferencesOf(PageContext& context) {
    return context.services.preferences != nullptr ? *context.services.preferences
                                                   : model::ConfigStores::forThisThread().preferences();
}

// The "wirelessZeroTip" dialog through the dialog service.
class DialogHomePrompts final : public HomePrompts {
public:
    DialogHomePrompts(DialogService* dialogs, LanguageState& language) : dialogs_(dialogs), language_(language) {}

    void showWirelessZeroTip(std::function<void()> onCancel, std::function<void()> onGoToSetting) override {
        // Without a dialog service the tip is skipped and neither callback runs.
        if (dialogs_.service() == nullptr) return;
        // Wraps an action into a button callback that holds the closer and the action by value, so
        // it needs nothing from this call's stack once the dialog is up. An empty action still
        // gives a button that closes.
        auto closeThen = [close = dialogs_.closer()](std::function<void()> action) {
            return [close, action = std::move(action)] {
                close();
                if (action) action();
            };
        };
        std::vector<DialogButtonModel> buttons;
        buttons.push_back(dialogButton(language_.translate("cancel"), theme::kFaintButton, closeThen(onCancel)));
        if (onGoToSetting) {
            buttons.push_back(
                dialogButton(language_.translate("goToSetting"), theme::kAccent, closeThen(onGoToSetting)));
        }
        DialogModel model = dialogModel("", std::move(buttons));
        model.titleShown = false;
        model.width = scaleWidth(420);
        model.height = scaleHeight(470);
        model.topGap = scaleHeight(55);
        model.buttonGap = scaleHeight(90);
        const QString text = QString::fromStdString(language_.translate("wirelessZeroTip"));
        // The text is translated once, before this builder, and copied in, so building the content
        // does not touch language_. The box is made without a parent and handed to the caller.
        model.content = [text]() -> QWidget* {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(scaleHeightPx(25));
            auto* picture = new QLabel(box);
            picture->setPixmap(assetImage("assets/images/tip_drag.png")
                                   .scaled(scaleWidthPx(150), scaleHeightPx(150), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation));
            picture->setAlignment(Qt::AlignCenter);
            column->addWidget(picture, 0, Qt::AlignHCenter);
            auto* label = textLabel(box, scaleHeight(23), theme::kBlack);
            label->setText(text);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignCenter);
            label->setFixedWidth(scaleWidthPx(330));
            column->addWidget(label, 0, Qt::AlignHCenter);
            return box;
        };
        dialogs_.open(std::move(model));
    }

private:
    // Goes with the page: the tip's buttons call into the page's state.
    DialogOwner dialogs_;
    LanguageState& language_;
};

}  // namespace

// One tab of the bar: the accent strip and pill when current, the hover pill,
// the icon, the label and, for the special tab, the arrow.
class ModeTabItem final : public QAbstractButton {
public:
    // The tab record is copied, but the state is held by reference and must outlive the item.
    ModeTabItem(const ModeTab& tab, HomePageState& state, QWidget* parent)
        : QAbstractButton(parent), tab_(tab), state_(state) {
        setObjectName(QString::fromStdString("ModeTab-" + tab.textKey));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(scaleHeightPx(50));
        setAttribute(Qt::WA_Hover);
        // The tap passes the tab's index, not its place in the bar; the state decides whether it
        // switches or shows the tip.
        connect(this, &QAbstractButton::clicked, this, [this] { state_.tapTab(tab_.index); });
    }
    const ModeTab& tab() const { return tab_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Current and hovered are read from the state at paint time, so a state change becomes
        // visible with the next repaint, which rebuildView requests.
        const bool current = state_.currentTab() == tab_.index;
        const bool hovered = state_.hoveredTab() == tab_.index;
        paintTabPill(p, QRectF(rect()), current, hovered, {theme::kHomeTabCurrent, theme::kHomeTabHover});
        const double icon = scaleWidth(30);
        // x walks from left to right: at scale 1 the icon covers 26 to 56 and the label starts at
        // 76.
        double x = scaleWidth(26);
        p.drawPixmap(QRectF(x, (height() - icon) / 2, icon, icon).toRect(),
                     assetImage(QString::fromStdString("assets/images/" + tab_.textKey + ".png")));
        x += icon + scaleWidth(20);
        p.setPen(Qt::white);
        p.setFont(theme::font(scaleHeight(23)));
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(state_.language().translate(tab_.textKey)));
        if (current && tab_.arrow) {
            // The arrow's right edge stays 40 scaled units from the item's right edge; at scale 1
            // in a 320 wide item it covers 260 to 280.
            const QRectF arrow(width() - scaleWidth(40) - scaleWidth(20), (height() - scaleHeight(24)) / 2,
                               scaleWidth(20), scaleHeight(24));
            p.drawPixmap(arrow.toRect(), assetImage("assets/images/home_item_arrow.png"));
        }
    }
    void enterEvent(QEnterEvent*) override { state_.setHoveredTab(tab_.index); }
    // Passing its own index lets the state ignore this leave when another tab has already taken
    // the hover.
    void leaveEvent(QEvent*) override { state_.leaveHoveredTab(tab_.index); }

private:
    ModeTab tab_;
    HomePageState& state_;
};

// Round trip through the state: a click calls togglePower, and the picture is picked from
// powerOn() at the next paint, so the button keeps no on/off flag of its own.
class PowerButton final : public QAbstractButton {
public:
    PowerButton(HomePageState& state, QWidget* parent) : QAbstractButton(parent), state_(state) {
        setObjectName("PowerButton");
        setCursor(Qt::PointingHandCursor);
        setFixedSize(scaleHeightPx(107), scaleHeightPx(107));
        connect(this, &QAbstractButton::clicked, this, [this] { state_.togglePower(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap image = assetImage(state_.powerOn() ? "assets/images/power.png" : "assets/images/power_off.png");
        if (image.isNull()) return;
        // Fits the image inside the square and centres it: at 107 by 107, a 200 by 100 image
        // becomes 107 by 53 and is drawn 27 down.
        const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), image);
    }

private:
    HomePageState& state_;
};

namespace {

// Gathers what the state needs from the context. The prompts pointer is not owned by the state and
// may be null.
std::unique_ptr<HomePageState> makeState(PageContext& context, HomePrompts* prompts) {
    // The pointer is read once and captured by value; if there is no output, the power request
    // does nothing.
    device::ColorOutput* output = context.services.colorOutput;
    return std::make_unique<HomePageState>(HomePageParts{context.language, context.scheduler, productsOf(context),
                                                         preferencesOf(context),
                                                         [output](bool on) {
                                                             if (output != nullptr) output->setPower(on);
                                                         },
                                                         prompts});
}

}  // namespace

// The bar lays its tabs out itself: fixed gaps from the top, the power button
// from the bottom.
class ModeTabBar final : public QWidget {
public:
    explicit ModeTabBar(QWidget* parent) : QWidget(parent) {
        setObjectName("HomePage-buildView-NavigationBar");
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, theme::color(theme::kPanel));
        setPalette(palette);
    }
    // Called after the base class has handled a resize; empty until the page has built what it
    // lays out.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize) onResize();
    }
};

HomePage::HomePage(PageContext& context, QWidget* parent)
    : HomePage(context, std::make_unique<DialogHomePrompts>(context.services.dialogs, context.language), parent) {}

// The base is initialised before the members, so prompts.get() is still valid when makeState runs.
// Moving the owner into prompts_ afterwards leaves the object at the same address, and the state's
// pointer holds.
HomePage::HomePage(PageContext& context, std::unique_ptr<HomePrompts> prompts, QWidget* parent)
    : PageView(makeState(context, prompts.get()), parent), prompts_(std::move(prompts)) {
    setObjectName("HomePage");
    auto* row = new QHBoxLayout(this);
    row->setObjectName("HomePage-buildView-Row");
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* bar = new ModeTabBar(this);
    bar_ = bar;
    // Stretch 1 against 5 gives the bar about a sixth of the width, for example 200 of 1200.
    row->addWidget(bar_, 1);
    view_ = new QStackedWidget(this);
    view_->setObjectName("HomePage-buildView-PageView");
    row->addWidget(view_, 5);

    HomePageState& home = homeState();
    const auto& records = modeTabRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
        items_.push_back(new ModeTabItem(records[i], home, bar_));
        // The factory's result may be null; the null is still stored so that pages_ keeps its
        // positions.
        PageView* page = PageFactory::forThisThread().build(records[i].pageName, context, view_);
        pages_.push_back(page);
        // A blank widget stands in for a page that was not built. Without it, later pages would
        // move up one index and the stack would show the wrong one.
        view_->addWidget(page != nullptr ? static_cast<QWidget*>(page) : new QWidget(view_));
        home.setTabPage(static_cast<int>(i), page);
    }
    power_ = new PowerButton(home, bar_);
    // Hooked up after the items and the power button exist, because layoutBar uses both.
    bar->onResize = [this] { layoutBar(); };
    // Shows the state's starting tab in the stack without running its showPage; a position of -1
    // falls back to the first page.
    view_->setCurrentIndex(std::max(0, home.currentPosition()));
    home.setOnTabShown([this](int position) { view_->setCurrentIndex(position); });
}

HomePage::~HomePage() = default;

// Returns null both for a position out of range and for a page that was not built.
PageView* HomePage::tabPage(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(position)];
}

// Stacks the visible tabs from the top and pins the power button to the bottom. Runs on each bar
// resize and on each rebuild, since visibility may have changed as well as size.
void HomePage::layoutBar() {
    const int barWidth = bar_->width();
    int y = scaleHeightPx(170);
    for (ModeTabItem* item : items_) {
        const auto& keys = homeState().visibleKeys();
        // Before the first rebuildModeTabs the key list is empty; then the ordinary tabs are shown
        // and the special one is hidden.
        const bool visible = keys.empty() ? item->tab().index != kSpecialTab
                                          : std::find(keys.begin(), keys.end(), item->tab().textKey) != keys.end();
        item->setVisible(visible);
        // A hidden tab takes no space, so the next one moves up. At scale 1 visible tabs start at
        // 170, 250, 330, a step of 50 plus 30.
        if (!visible) continue;
        item->setGeometry(0, y, barWidth, item->height());
        y += item->height() + scaleHeightPx(30);
    }
    power_->move(scaleWidthPx(100), bar_->height() - scaleHeightPx(85) - power_->height());
}

void HomePage::rebuildView() {
    // Until the constructor has made the bar there is nothing to lay out.
    if (bar_ == nullptr) return;
    layoutBar();
    // Moving items does not repaint those whose geometry stayed the same, yet their current or
    // hover look may have changed.
    for (ModeTabItem* item : items_) item->update();
    power_->update();
}

// The nested hosts are registered first, and the home page builds its tabs by page name through
// this thread's factory when it is constructed.
void registerHomePages() {
    registerNestedHosts();
    PageFactory::forThisThread().add("HomePage", [](PageContext& context, QWidget* parent) -> PageView* {
        return new HomePage(context, parent);
    });
}

}  // namespace luxa::pages
