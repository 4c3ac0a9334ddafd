#pragma once
// The colour list of an effect keeps between one and eight colours: the chip row
// offers "add" below eight and "remove" above one, and the editor's selected chip
// and slider colour follow every change.

#include <cstddef>
#include <vector>

#include "model/RgbColor.h"

namespace luxa::pages {

inline constexpr std::size_t kMaxEffectColors = 8;

inline bool chipRowOffersAdd(std::size_t colorCount) { return colorCount < kMaxEffectColors; }
inline bool chipRowOffersRemove(std::size_t colorCount) { return colorCount > 1; }

// Hue 0-360, saturation and value 0-1: what the three sliders show and write.
struct ChipHsv {
    double hue = 0.0;
    double saturation = 1.0;
    double value = 1.0;
};

// The HSV of the colour at `index`, or the start values when there is none.
ChipHsv chipHsvAt(const std::vector<model::RgbColor>& colors, int index);

}  // namespace luxa::pages
