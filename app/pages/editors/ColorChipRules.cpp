/*
 * Gives the slider values for one colour of a list; a negative index or one past the end yields
 * hue 0, saturation 1 and value 1.
 */
#include "pages/editors/ColorChipRules.h"

namespace luxa::pages {

ChipHsv chipHsvAt(const std::vector<model::RgbColor>& colors, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return {};
    const model::Hsv hsv = colors[static_cast<std::size_t>(index)].toHsv();
    return {hsv.hue, hsv.saturation, hsv.value};
}

}  // namespace luxa::pages
