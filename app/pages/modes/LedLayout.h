#pragma once
// Where each LED of the colour page's outline sits. The flat LED index runs
// from the middle of the bottom edge rightwards along the right-bottom strip, up
// the right side, leftwards along the top, down the left side and rightwards
// along the left-bottom strip towards the middle; the selection icons sit
// outside the outline, so the boxes form a rectangle. Sizes are design pixels.

#include <vector>

#include "device/colour/ColorLists.h"
#include "model/RgbColor.h"

namespace luxa::pages {

struct LedStripLayout {
    int start = 0;   // flat index of the side's first LED
    int count = 0;
    bool vertical = false;
    bool reversed = false;   // position 0 shows the side's last LED
    bool iconAfter = false;  // icon below / right of the box
    bool longCells = false;

    // Flat index of the LED at `position` (0 = leftmost or topmost).
    int indexAt(int position) const { return start + (reversed ? count - 1 - position : position); }
};

struct LedOutline {
    LedStripLayout top, left, right, leftBottom, rightBottom;
};

namespace led_layout {
inline constexpr int kGap = 15;
inline constexpr int kThickness = 35;
inline constexpr int kLength = 82;
inline constexpr int kLongLength = 100;
inline constexpr int kIcon = 20;
inline constexpr int kIconGap = 12;
inline constexpr int kPad = kIcon + kIconGap;
}  // namespace led_layout

// The five strips for the capped side counts.
LedOutline ledOutline(const device::SideLengths& counts, bool longSideCells);

// The LED's colour, or the default blue past the end of the list.
model::RgbColor ledColorAt(const std::vector<model::RgbColor>& colors, int index);
// The LED's selection flag, false past the end of the list.
bool ledSelectedAt(const std::vector<bool>& flags, int index);

// Outline size in design pixels.
int outlineWidth(const device::SideLengths& counts);
int outlineHeight(const device::SideLengths& counts, bool longSideCells);

}  // namespace luxa::pages
