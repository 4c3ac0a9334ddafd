/*
 * Shows a bar of special products on the left and the chosen product's page in a slot beside it.
 * Items report clicks and hovering to the page state and read their highlight back from it when
 * painting. The state opens and closes product pages through SpecialProductPageNavigation, which
 * turns route names into page names for the slot. rebuildView() makes new items only when the
 * product keys change and otherwise just repaints them.
 */
#include "pages/special/SpecialProductHomePage.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "pages/special/LightBarDrawing.h"
#include "pages/special/LightBarPageState.h"
#include "pages/subdevice/SubDeviceAreaPageState.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using shell::scaleHeightPx;
using shell::scaleWidthPx;

namespace {

namespace theme = shell::theme;

// One bar item: the product picture over its name in a rounded box whose colour
// tells selected, hovered or neither.
class BarItem : public QWidget {
public:
    // Keeps its own copy of the model but only a reference to the state, so the state must outlive
    // the item's use of it.
    BarItem(SpecialProductHomePageState& state, SpecialViewModel model, QWidget* parent)
        : QWidget(parent), state_(state), model_(std::move(model)) {
        setObjectName(QString::fromStdString("SpecialProductHomePage-buildBarItem-" + model_.key));
        setCursor(Qt::PointingHandCursor);
        // Must hold what paintEvent() draws. At scale 1 it is 60 + 10 + 30 + 16 = 116; the picture
        // covers y 8 to 67 and the text box y 77 to 110.
        setFixedHeight(scaleHeightPx(60) + scaleHeightPx(10) + scaleHeightPx(30) + scaleHeightPx(16));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QRgb fill = shell::theme::kPanel;
        // Selection wins over hovering, so a selected item keeps its colour under the pointer.
        if (state_.selectedKey() == model_.key) fill = theme::kAccent;
        else if (state_.hoveredKey() == model_.key) fill = theme::kHoverRing;
        p.setPen(Qt::NoPen);
        p.setBrush(shell::theme::color(fill));
        p.drawRoundedRect(rect(), scaleWidthPx(5), scaleWidthPx(5));
        const QRect picture((width() - scaleWidthPx(94)) / 2, scaleHeightPx(8), scaleWidthPx(94), scaleHeightPx(60));
        const QPixmap image = shell::assetImage(QString::fromStdString(model_.image));
        if (!image.isNull()) {
            p.drawPixmap(picture, image.scaled(picture.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        } else {
            drawProduct(p, picture);
        }
        p.setPen(Qt::white);
        p.setFont(shell::theme::font(shell::smallTextSize()));
        p.drawText(QRect(2, picture.bottom() + scaleHeightPx(10), width() - 4, scaleHeightPx(34)),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(model_.name));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release, and only inside the item, so dragging off before letting go selects
        // nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            state_.selectSpecialViewModel(model_, false);
    }
    void enterEvent(QEnterEvent*) override { state_.setHoveredKey(model_.key); }
    void leaveEvent(QEvent*) override { state_.clearHoveredKey(model_.key); }

private:
    void drawProduct(QPainter& p, const QRect& r) const {
        p.save();
        // Other types get the bar drawing, so a new product type without a picture would look like
        // a light bar.
        if (model_.type == model::kProductTypeWirelessManager) {
            // A small receiver with its antenna.
            const QRectF body(r.center().x() - r.width() * 0.18, r.top() + r.height() * 0.3, r.width() * 0.36,
                              r.height() * 0.6);
            p.setPen(QPen(theme::color(theme::kDrawingLine), 2));
            p.setBrush(theme::color(theme::kDrawingBody));
            p.drawRoundedRect(body, 4, 4);
            p.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), r.top() + r.height() * 0.05));
            p.setBrush(theme::color(theme::kDrawingCool));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(body.center().x(), body.top() + body.height() * 0.3), 3, 3);
        } else {
            // A bar glowing red to blue.
            const QRectF bar(r.left() + r.width() * 0.08, r.center().y() - r.height() * 0.08, r.width() * 0.84,
                             r.height() * 0.16);
            paintGlowingBar(p, bar);
        }
        p.restore();
    }

    SpecialProductHomePageState& state_;
    SpecialViewModel model_;
};

}  // namespace

// Routes are product model names, while the factory knows pages by page name. A name matching
// neither product gives an empty string.
std::string specialPageNameForRoute(const std::string& routeName) {
    if (routeName == model::productModelName(model::kProductTypeWirelessManager)) return kSubDeviceAreaPageName;
    if (routeName == model::productModelName(model::kProductTypeZavel)) return kLightBarPageName;
    return {};
}

void SpecialProductPageNavigation::pushSpecialRoute(const std::string& routeName, const SpecialViewModel& model) {
    (void)model;  // the pages read the chosen product from lastSpecialProductId, written just before
    // Remembers the route name, not the page name given to the slot: for the light bar's route the
    // slot gets kLightBarPageName.
    currentPageName_ = routeName;
    slot_.showPage(specialPageNameForRoute(routeName));
}

void SpecialProductPageNavigation::openNestedPage() {
    currentPageName_ = "EmptyPage";
    slot_.clear();
}

void SpecialProductPageNavigation::closeNested() { openNestedPage(); }

SpecialProductHomePage::SpecialProductHomePage(std::unique_ptr<SpecialProductHomePageState> state,
                                               shell::PageContext& context, QWidget* parent)
    : PageView(std::move(state), parent) {
    setObjectName("SpecialProductHomePage");
    bar_ = new QWidget(this);
    bar_->setObjectName("SpecialProductHomePage-buildView-NavigationBar");
    bar_->setAttribute(Qt::WA_StyledBackground, true);
    // The selector is built from the object name, which must be set before this line.
    bar_->setStyleSheet(theme::panelStyle(QStringLiteral("#%1").arg(bar_->objectName()), theme::kNavigationBar, 0));
    barItems_ = new QVBoxLayout(bar_);
    barItems_->setContentsMargins(scaleWidthPx(8), scaleHeightPx(170), scaleWidthPx(8), 0);
    barItems_->setSpacing(scaleHeightPx(40));
    slot_ = new shell::PageSlot(context, this);
    slot_->setObjectName("SpecialProductPageNavigation");
    // Made after the slot it refers to; the state then gets a plain pointer and does not own it.
    navigation_ = std::make_unique<SpecialProductPageNavigation>(*slot_);
    pageState().setNavigator(navigation_.get());
    rebuildView();
}

// The state's last close empties the slot through the navigation, which goes
// before the base page disposes of the state: close it while both are here.
SpecialProductHomePage::~SpecialProductHomePage() { state().dispose(); }

void SpecialProductHomePage::resizeEvent(QResizeEvent* event) {
    PageView::resizeEvent(event);
    // Multiplying first keeps the integer division from giving zero: 1600 * 3 / 40 = 120, which
    // leaves 1480 for the slot.
    const int barWidth = width() * 3 / 40;
    bar_->setGeometry(0, 0, barWidth, height());
    slot_->setGeometry(barWidth, 0, width() - barWidth, height());
}

void SpecialProductHomePage::rebuildView() {
    std::vector<std::string> keys;
    for (const SpecialViewModel& model : pageState().models()) keys.push_back(model.key);
    // Compares keys and their order: A, B after A, B only repaints, while B, A or A alone rebuilds
    // the items.
    if (keys == barKeys_) {
        // Same products: only the highlight changed.
        for (QWidget* item : bar_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) item->update();
        return;
    }
    barKeys_ = keys;
    // takeAt() detaches the layout item but leaves the widget, so both need deleting; the closing
    // stretch has no widget. deleteLater() waits for the event loop, so an item whose own event
    // handler led here is not destroyed while that handler runs.
    while (QLayoutItem* item = barItems_->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    for (const SpecialViewModel& model : pageState().models()) barItems_->addWidget(new BarItem(pageState(), model, bar_));
    // Takes the free space below, keeping the items at the top; the loop above has removed the old
    // one.
    barItems_->addStretch(1);
    bar_->update();
}

}  // namespace luxa::pages
