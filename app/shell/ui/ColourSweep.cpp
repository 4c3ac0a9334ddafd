#include "shell/ui/ColourSweep.h"

#include <QConicalGradient>
#include <QPainter>

#include <algorithm>

namespace luxa::shell {

namespace {

QColor clamped(const model::RgbColor& c) {
    return QColor(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255));
}

// Qt's angles turn counter-clockwise from three o'clock.
constexpr double kBottom = 270.0;

}  // namespace

void fillColourSweep(QPainter& painter, const QRectF& box, const std::vector<model::RgbColor>& colours) {
    if (colours.empty()) {
        painter.fillRect(box, clamped(model::defaultBlue()));
        return;
    }
    QConicalGradient sweep(box.center(), kBottom);
    // Qt sweeps counter-clockwise: positions are mirrored so the colours follow
    // each other clockwise.
    const double n = static_cast<double>(colours.size());
    sweep.setColorAt(0.0, clamped(colours.front()));
    for (std::size_t i = 1; i < colours.size(); ++i) sweep.setColorAt(1.0 - static_cast<double>(i) / n, clamped(colours[i]));
    sweep.setColorAt(1.0, clamped(colours.front()));
    painter.fillRect(box, sweep);
}

}  // namespace luxa::shell
