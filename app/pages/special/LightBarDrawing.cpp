/*
 * Fills a fully rounded bar with a horizontal gradient and puts the painter's state back, so the
 * caller's pen and brush survive the call.
 */
#include "pages/special/LightBarDrawing.h"

#include <QLinearGradient>
#include <QPainter>

#include "shell/ui/Theme.h"

namespace luxa::pages {

void paintGlowingBar(QPainter& painter, const QRectF& bar) {
    namespace theme = shell::theme;
    QLinearGradient glow(bar.topLeft(), bar.topRight());
    glow.setColorAt(0, theme::color(theme::kDrawingWarm));
    glow.setColorAt(1, theme::color(theme::kDrawingCool));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    painter.restore();
}

}  // namespace luxa::pages
