/*
 * Turns the capped side counts into flat index ranges for the five strips and into the outline's
 * pixel size. The lookups by index fall back to a default instead of reading past a list.
 */
#include "pages/modes/LedLayout.h"

#include <algorithm>

namespace luxa::pages {

using namespace led_layout;

LedOutline ledOutline(const device::SideLengths& c, bool longSideCells) {
    LedOutline outline;
    // Each start is the sum of the counts before it: counts 3, 4, 6, 4 give starts 0, 3, 7, 13,
    // 17. The top is reversed, so its position 0 shows index 12.
    outline.rightBottom = {0, c.rightBottom, false, false, true, false};
    outline.right = {c.rightBottom, c.right, true, true, true, longSideCells};
    outline.top = {c.rightBottom + c.right, c.top, false, true, false, false};
    outline.left = {c.rightBottom + c.right + c.top, c.left, true, false, false, longSideCells};
    outline.leftBottom = {c.rightBottom + c.right + c.top + c.left, c.leftBottom, false, false, true, false};
    return outline;
}

model::RgbColor ledColorAt(const std::vector<model::RgbColor>& colors, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return model::defaultBlue();
    return colors[static_cast<std::size_t>(index)];
}

bool ledSelectedAt(const std::vector<bool>& flags, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < flags.size() && flags[static_cast<std::size_t>(index)];
}

int outlineWidth(const device::SideLengths& c) {
    const int g = std::max(c.top, c.leftBottom + c.rightBottom);
    // Without a top or bottom LED the general formula would add a negative gap, so a fixed width
    // stands in.
    if (g == 0) return 2 * kPad + 2 * kThickness + 190;
    return 2 * kPad + g * kLength + (g - 1) * kGap;
}

int outlineHeight(const device::SideLengths& c, bool longSideCells) {
    const int m = std::max(c.left, c.right);
    const int length = longSideCells ? kLongLength : kLength;
    return 2 * (kPad + kThickness) + m * (kGap + length) + kGap;
}

}  // namespace luxa::pages
