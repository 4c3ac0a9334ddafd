#pragma once
// A 1920 x 1080 screen painted in nine regions, for tests of the screen-edge road.
//
// The regions are laid out so that every multiGrid capture area lies inside one of
// them (the side bands overlap the top and bottom bands at the corners, so each
// corner is a region of its own that covers every area reaching into it). They
// reach a little into the middle, which no area covers, so the shrink's blocks at
// the band edges see one colour only. The middle (320..1600 x 180..900) is left
// free for a window.

#include <array>
#include <cstdint>

namespace luxa::test {

enum Region { topRightCorner, right, bottomRightCorner, bottomRight, bottomLeft, bottomLeftCorner, left,
              topLeftCorner, top, kRegionCount };

struct Rect {
    int x, y;
    unsigned w, h;
};

inline constexpr Rect kRegionRects[kRegionCount] = {
    {1600, 0, 320, 180},   // topRightCorner: top columns 10 and 11, right row 0
    {1660, 180, 260, 720}, // right: right rows 1-4
    {1680, 900, 240, 180}, // bottomRightCorner: bottom column 7, right row 5
    {960, 930, 720, 150},  // bottomRight: bottom columns 4-6
    {240, 930, 720, 150},  // bottomLeft: bottom columns 1-3
    {0, 900, 240, 180},    // bottomLeftCorner: bottom column 0, left row 5
    {0, 180, 260, 720},    // left: left rows 1-4
    {0, 0, 320, 180},      // topLeftCorner: top columns 0 and 1, left row 0
    {320, 0, 1280, 150},   // top: top columns 2-9
};

// 0xRRGGBB per region.
using RegionColours = std::array<std::uint32_t, kRegionCount>;

// Red on the right half's regions, blue on the left half's, yellow on the top band.
RegionColours redRightBlueLeftYellowTop();

// Paints the root window of $DISPLAY black with the regions over it, in one
// request (a copy from an off-screen pixmap), so a capture sees either the old
// screen or the new one, never half of each. False when the display cannot be
// opened.
bool paintScreen(const RegionColours& colours);

}  // namespace luxa::test
