/*
 * Works out the strip and the pill from the row rectangle, then fills the pill as one path with
 * square left corners and round right ones.
 */
#include "shell/controls/TabPill.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

void paintTabPill(QPainter& painter, const QRectF& row, bool current, bool hovered, const TabPillColours& colours) {
    if (!current && !hovered) return;
    const double strip = scaleWidth(10);
    if (current) painter.fillRect(QRectF(row.left(), row.top(), strip, row.height()), theme::color(theme::kAccent));
    const double left = row.left() + strip;
    // A row too narrow for the full pill cuts it at the row's right edge.
    const double right = std::min(left + scaleWidth(290), row.right());
    if (right <= left) return;
    // Half the height is the limit at which the two arcs meet: a row 60 high gets at most 30.
    const double radius = std::min({row.height() / 2, scaleWidth(90), (right - left) / 2});
    QPainterPath pill;
    pill.moveTo(left, row.top());
    pill.lineTo(right - radius, row.top());
    // Qt counts angles anticlockwise from three o'clock, so 90 with a sweep of -90 runs from the
    // top to the right side.
    pill.arcTo(QRectF(right - 2 * radius, row.top(), 2 * radius, 2 * radius), 90, -90);
    pill.lineTo(right, row.bottom() - radius);
    pill.arcTo(QRectF(right - 2 * radius, row.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    pill.lineTo(left, row.bottom());
    pill.closeSubpath();
    painter.fillPath(pill, theme::color(current ? colours.current : colours.hovered));
}

}  // namespace luxa::shell
