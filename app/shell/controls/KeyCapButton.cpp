/*
 * Draws a labelled button by hand and flips its selected state on each permitted tap. A click runs
 * tap(), which asks keyCapTap whether to toggle or to show the full message; painting asks
 * keyCapFill for the colour. Both read options_, and later changes to the selection or the hover
 * flag are followed by update() so that the box is redrawn.
 */
#include "shell/controls/KeyCapButton.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "shell/dialogs/Toast.h"
#include "shell/ui/Theme.h"

namespace luxa::shell {

namespace {
// Added on each side by sizeHint and taken off again by paintEvent, so both must use it. It also
// leaves room for the border, whose 2 pixel pen reaches 1 pixel outside the path.
constexpr int kOuterMargin = 2;
}

KeyCapButton::KeyCapButton(KeyCapOptions options, QWidget* parent) : QAbstractButton(parent), options_(std::move(options)) {
    setText(options_.label);
    setFont(theme::font(options_.labelSize));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { tap(); });
}

// Neither applies the full rule nor calls onChanged; only a tap does that.
void KeyCapButton::setSelected(bool selected) {
    options_.selected = selected;
    update();
}

void KeyCapButton::tap() {
    // This flag is the button's own, apart from QWidget's enabled state, so clicks still arrive
    // and are dropped here.
    if (!options_.enabled) return;
    if (keyCapTap(options_.full, options_.selected) == KeyCapTap::showFullMessage) {
        showToast(this, options_.fullMessage);
        return;
    }
    options_.selected = !options_.selected;
    update();
    // Called after the flip, so isSelected() already gives the new state inside the callback.
    if (options_.onChanged) options_.onChanged(options_.selected);
}

QSize KeyCapButton::sizeHint() const {
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(text()) + options_.padding.left() + options_.padding.right();
    const int h = fm.height() + options_.padding.top() + options_.padding.bottom();
    return {w + 2 * kOuterMargin, h + 2 * kOuterMargin};
}

void KeyCapButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kOuterMargin, kOuterMargin, -kOuterMargin, -kOuterMargin);
    // Radii larger than half the box make a pill, as the design's 90 intends.
    const double cap = std::min(box.width(), box.height()) / 2.0;
    // A 120 by 36 widget has a box of 116 by 32 and a cap of 16: a radius of 90 becomes 16, while
    // one of 8 stays.
    const double tl = std::min(options_.radii[0], cap), tr = std::min(options_.radii[1], cap);
    const double br = std::min(options_.radii[2], cap), bl = std::min(options_.radii[3], cap);
    QPainterPath path;
    // Runs clockwise from the end of the top-left corner. Each curve is pulled towards the square
    // corner, and a radius of 0 leaves that corner sharp.
    path.moveTo(box.left() + tl, box.top());
    path.lineTo(box.right() - tr, box.top());
    path.quadTo(box.right(), box.top(), box.right(), box.top() + tr);
    path.lineTo(box.right(), box.bottom() - br);
    path.quadTo(box.right(), box.bottom(), box.right() - br, box.bottom());
    path.lineTo(box.left() + bl, box.bottom());
    path.quadTo(box.left(), box.bottom(), box.left(), box.bottom() - bl);
    path.lineTo(box.left(), box.top() + tl);
    path.quadTo(box.left(), box.top(), box.left() + tl, box.top());
    const QRgb fill = keyCapFill(options_.colours, options_.enabled, options_.selected, hovered_);
    p.fillPath(path, QColor::fromRgba(fill));
    if (options_.border) p.strokePath(path, QPen(Qt::white, 2));
    // A disabled button keeps its fill and border but shows no label.
    if (!options_.enabled) return;
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(box.marginsRemoved(QMarginsF(options_.padding)), Qt::AlignCenter, text());
}

void KeyCapButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KeyCapButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace luxa::shell
