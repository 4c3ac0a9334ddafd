#pragma once
// The drawn light bar of the special pages where no picture is shipped: a
// rounded bar glowing from warm to cool.

class QPainter;
class QRectF;

namespace luxa::pages {

void paintGlowingBar(QPainter& painter, const QRectF& bar);

}  // namespace luxa::pages
