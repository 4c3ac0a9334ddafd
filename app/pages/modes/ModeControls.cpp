/*
 * Paints a round button in three layers: the filled circle, the icon, then the ring on top. The
 * setters only store a value and ask for a repaint.
 */
#include "pages/modes/ModeControls.h"

#include <QPainter>

#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"

namespace luxa::pages {

using namespace luxa::shell;

RoundButton::RoundButton(int diameter, QWidget* parent) : QAbstractButton(parent), diameter_(diameter) {
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
}

void RoundButton::setFill(QRgb fill) {
    fill_ = fill;
    update();
}

void RoundButton::setRing(QRgb ring, int width) {
    ring_ = ring;
    ringWidth_ = width;
    update();
}

void RoundButton::setIcon(const QString& assetPath) {
    icon_ = assetPath;
    update();
}

void RoundButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill_));
    p.drawEllipse(box);
    if (!icon_.isEmpty()) {
        const QPixmap icon = assetImage(icon_);
        if (!icon.isNull()) {
            // A fifth is cut off each side, so the icon takes 60% of the diameter.
            const QRectF inner = box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2);
            p.drawPixmap(inner.toRect(), icon);
        }
    }
    if (ringWidth_ > 0 && qAlpha(ring_) != 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(ring_), ringWidth_));
        // A pen is centred on its path, so the ring moves in by half its width; a ring 4 wide
        // moves in by 2 and stays inside the circle.
        p.drawEllipse(box.adjusted(ringWidth_ / 2.0, ringWidth_ / 2.0, -ringWidth_ / 2.0, -ringWidth_ / 2.0));
    }
}

}  // namespace luxa::pages
