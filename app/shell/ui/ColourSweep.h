#pragma once
// The round picture of a colour set where no photo stands for it (colour
// presets, scene cards without a cover): the colours swept around the circle.

#include <QRectF>

#include <vector>

#include "model/RgbColor.h"

class QPainter;

namespace luxa::shell {

// Fills `box` with a sweep over the full turn through `colours`, evenly
// spaced, beginning at the bottom and running clockwise; the turn closes back
// on the first colour, so there is no seam. Channels outside 0..255 are
// clamped. No colour fills with the default blue. The caller clips to the
// circle.
void fillColourSweep(QPainter& painter, const QRectF& box, const std::vector<model::RgbColor>& colours);

}  // namespace luxa::shell
