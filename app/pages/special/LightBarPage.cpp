/*
 * Shows the light-bar choices and passes taps on to the page state, which decides what changes.
 * The view takes its frames and translated texts back from the state in rebuildView(), which then
 * lays everything out with place(); a resize runs the layout alone. Both button classes paint
 * their picture when it loads and otherwise draw a substitute from theme colours.
 */
#include "pages/special/LightBarPage.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "pages/special/LightBarDrawing.h"
#include "shell/controls/TextLabel.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using shell::scaleHeightPx;
using shell::scaleWidthPx;

namespace {

namespace theme = shell::theme;

// A placement picture: the image when shipped, else a drawn monitor with the bar
// hanging on it or standing before it on the desk; framed when chosen.
class PlacementButton : public QPushButton {
public:
    PlacementButton(LightBarPlacement placement, QString image, QWidget* parent)
        : QPushButton(parent), placement_(placement), image_(std::move(image)) {
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }
    void setFramed(bool framed) {
        framed_ = framed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double radius = shell::scaleWidth(10);
        // At least 2 pixels, so the frame stays visible at small scales: at scale 0.25 the scaled
        // width would be 1.
        const double border = std::max(2.0, shell::scaleWidth(4));
        p.setPen(Qt::NoPen);
        // This fills the whole button; the content painted over inner leaves a ring of border
        // width showing, which is the frame.
        p.setBrush(theme::color(framed_ ? theme::kAccent : theme::kDrawingBody));
        p.drawRoundedRect(rect(), radius, radius);
        const QRectF inner = QRectF(rect()).adjusted(border, border, -border, -border);
        QPainterPath clip;
        clip.addRoundedRect(inner, radius * 0.8, radius * 0.8);
        // Holds for both the picture and the drawing below, and keeps their square corners off the
        // rounded frame.
        p.setClipPath(clip);
        const QPixmap pixmap = shell::assetImage(image_);
        if (!pixmap.isNull()) {
            p.drawPixmap(inner.toRect(), pixmap.scaled(inner.size().toSize(), Qt::KeepAspectRatioByExpanding,
                                                        Qt::SmoothTransformation));
            return;
        }
        p.fillRect(inner, theme::color(theme::kDrawingScreen));
        // Positions below are fractions of inner, so the drawing follows the button size. With
        // inner 400 by 200 at the origin, the monitor is 200 by 90 at (100, 40) and the desk line
        // lies at y 172.
        const double w = inner.width();
        const double h = inner.height();
        const QPointF o = inner.topLeft();
        // Desk line, monitor, stand.
        p.setPen(QPen(theme::color(theme::kDrawingScreenEdge), 2));
        p.drawLine(QPointF(o.x() + w * 0.08, o.y() + h * 0.86), QPointF(o.x() + w * 0.92, o.y() + h * 0.86));
        const QRectF monitor(o.x() + w * 0.25, o.y() + h * 0.2, w * 0.5, h * 0.45);
        p.setPen(QPen(theme::color(theme::kDrawingRim), 3));
        p.setBrush(theme::color(theme::kDrawingStand));
        p.drawRoundedRect(monitor, 6, 6);
        p.drawLine(QPointF(monitor.center().x(), monitor.bottom()), QPointF(monitor.center().x(), o.y() + h * 0.86));
        // The bar: red end on the left, blue on the right.
        QRectF bar = placement_ == LightBarPlacement::hanging
                         ? QRectF(monitor.left() + w * 0.08, monitor.top() - h * 0.08, monitor.width() - w * 0.16, h * 0.06)
                         : QRectF(o.x() + w * 0.3, o.y() + h * 0.78, w * 0.4, h * 0.06);
        // In the 400 by 200 example the hanging bar covers y 24 to 36, just above the monitor's
        // top edge at 40, and the standing one y 156 to 168, just above the desk line. Painted
        // last, the standing bar covers the stand behind it.
        paintGlowingBar(p, bar);
    }

private:
    LightBarPlacement placement_;
    QString image_;
    bool framed_ = false;
};

// The round colour-reversal button: two arrows turning into each other.
class ReversalButton : public QPushButton {
public:
    explicit ReversalButton(QWidget* parent) : QPushButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPixmap pixmap = shell::assetImage("assets/images/leftRightReversalColor.png");
        if (!pixmap.isNull()) {
            p.drawPixmap(rect(), pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            return;
        }
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(shell::theme::color(shell::theme::kPanel));
        p.drawEllipse(r);
        // Vertical offsets are taken from the width too, which fits because place() makes the
        // button square.
        const double w = r.width();
        p.setPen(QPen(theme::color(theme::kDrawingWarm), w * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + w * 0.25, r.top() + w * 0.4), QPointF(r.left() + w * 0.75, r.top() + w * 0.4));
        p.drawLine(QPointF(r.left() + w * 0.62, r.top() + w * 0.28), QPointF(r.left() + w * 0.75, r.top() + w * 0.4));
        // The cool arrow is the warm one after half a turn about the centre: the tip at (0.75,
        // 0.4) becomes (0.25, 0.6). Keep the pairs in step when moving a point.
        p.setPen(QPen(theme::color(theme::kDrawingCool), w * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + w * 0.75, r.top() + w * 0.6), QPointF(r.left() + w * 0.25, r.top() + w * 0.6));
        p.drawLine(QPointF(r.left() + w * 0.38, r.top() + w * 0.72), QPointF(r.left() + w * 0.25, r.top() + w * 0.6));
    }
};

}  // namespace

LightBarPage::LightBarPage(std::unique_ptr<LightBarPageState> state, QWidget* parent)
    : PageView(std::move(state), parent) {
    setObjectName(kLightBarPageName);
    LightBarPageState& page = pageState();
    hanging_ = new PlacementButton(LightBarPlacement::hanging, "assets/images/nimra_bar_reversal_btn.png", this);
    hanging_->setObjectName("nimra_bar_reversal_btn");
    desk_ = new PlacementButton(LightBarPlacement::desk, "assets/images/nimra_bar_order_btn.png", this);
    desk_->setObjectName("nimra_bar_order_btn");
    // page refers to the state object itself, which the base class took over, so the lambda stays
    // valid after the constructor returns.
    connect(hanging_, &QPushButton::clicked, this, [&page] { page.tapPlacement(LightBarPlacement::hanging); });
    connect(desk_, &QPushButton::clicked, this, [&page] { page.tapPlacement(LightBarPlacement::desk); });
    hangingText_ = shell::textLabel(this, shell::bodyTextSize(), shell::theme::kWhite);
    deskText_ = shell::textLabel(this, shell::bodyTextSize(), shell::theme::kWhite);
    tip1_ = shell::textLabel(this, shell::mediumTextSize(), theme::kSecondaryText);
    tip2_ = shell::textLabel(this, shell::mediumTextSize(), theme::kSecondaryText);
    tip1_->setAlignment(Qt::AlignRight);
    tip2_->setAlignment(Qt::AlignRight);
    reversal_ = new ReversalButton(this);
    reversal_->setObjectName("leftRightReversalColor");
    connect(reversal_, &QPushButton::clicked, this, [&page] { page.tapColourReversal(); });
    // Comes last because it uses the buttons and labels made above.
    rebuildView();
}

QPushButton* LightBarPage::placementButton(LightBarPlacement placement) const {
    return placement == LightBarPlacement::hanging ? hanging_ : desk_;
}

void LightBarPage::resizeEvent(QResizeEvent* event) {
    PageView::resizeEvent(event);
    place();
}

// Each row starts from the one above it. At scale 1 on a page 1300 wide, left is (1300 - 1040 -
// 65) / 2 = 97, so the pictures start at x 97 and 682, and their texts at y 170 + 285 + 25 = 480.
void LightBarPage::place() {
    const QSize picture(scaleWidthPx(520), scaleHeightPx(285));
    const int gap = scaleWidthPx(65);
    const int left = (width() - 2 * picture.width() - gap) / 2;
    const int top = scaleHeightPx(170);
    hanging_->setGeometry(QRect(QPoint(left, top), picture));
    desk_->setGeometry(QRect(QPoint(left + picture.width() + gap, top), picture));
    const int textTop = top + picture.height() + scaleHeightPx(25);
    for (auto [label, button] : {std::pair{hangingText_, hanging_}, std::pair{deskText_, desk_}}) {
        label->adjustSize();
        label->move(button->x() + (button->width() - label->width()) / 2, textTop);
    }
    const int rowTop = textTop + hangingText_->height() + scaleHeightPx(45);
    const int button = scaleWidthPx(80);
    reversal_->setGeometry(width() - scaleWidthPx(170) - button, rowTop, button, button);
    tip1_->adjustSize();
    tip2_->adjustSize();
    const int tipsHeight = tip1_->height() + scaleHeightPx(5) + tip2_->height();
    // Centres the two tips as one block on the button: with an 80 pixel button and a 45 pixel
    // block, the block starts 17 below rowTop.
    const int tipsTop = rowTop + (button - tipsHeight) / 2;
    const int tipsRight = reversal_->x() - scaleWidthPx(20);
    tip1_->move(tipsRight - tip1_->width(), tipsTop);
    tip2_->move(tipsRight - tip2_->width(), tipsTop + tip1_->height() + scaleHeightPx(5));
}

void LightBarPage::rebuildView() {
    LightBarPageState& page = pageState();
    // Only schedules reading the route argument, so the first pass still sees no framed placement:
    // both comparisons below are false and neither button gets a frame. The state asks for a
    // refresh once the argument is read.
    page.onBuild();
    // The members are declared as QPushButton because PlacementButton is local to this source; the
    // cast holds as the constructor assigns nothing else to them.
    static_cast<PlacementButton*>(hanging_)->setFramed(page.framedPlacement() == LightBarPlacement::hanging);
    static_cast<PlacementButton*>(desk_)->setFramed(page.framedPlacement() == LightBarPlacement::desk);
    hangingText_->setText(QString::fromStdString(page.translate("nimra_bar_reversal_btn")));
    deskText_->setText(QString::fromStdString(page.translate("nimra_bar_order_btn")));
    tip1_->setText(QString::fromStdString(page.translate("nimra_zavel_left_right_reversal_tip_1")));
    tip2_->setText(QString::fromStdString(page.translate("nimra_zavel_left_right_reversal_tip_2")));
    // New texts can change the label sizes, so the layout has to follow them.
    place();
}

}  // namespace luxa::pages
