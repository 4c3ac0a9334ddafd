#pragma once
// What a colour call reads of the screen.
//
// The areas lie in bands along the screen edges, and the shrink reads only two
// screen rows and two columns per grid pixel. So a capture need not copy the whole
// screen: the areas are merged into the grid pixels they cover (one or two runs per
// grid row), and each grid row needs only the screen rows its pixels are shrunk from,
// over the columns those runs reach. Those screen rectangles are the strips a backend
// copies; a strip holds one run of consecutive screen rows (at the usual scales of
// 0.1 and less, the two rows of one grid row).
//
// The plan is pure arithmetic on the area list, the screen size and the scale, made
// once per change of any of them; shrinking the covered pixels from the strips gives
// exactly what the whole-screen shrink gives for them (see Shrink.h for the rule).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AreaColor.h"
#include "Shrink.h"

namespace pixgrab {

// A rectangle of screen pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A run of covered grid pixels in one grid row: x0 <= x < x1. A strip spans all the
// runs of its rows, gaps between them included (one request is cheaper than two);
// only what the runs read needs copying again when the screen changes.
struct GridSpan {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
    std::size_t strip = 0;  // the strip its screen pixels lie in
    ScreenRect source;      // the screen pixels it is shrunk from
    friend bool operator==(const GridSpan&, const GridSpan&) = default;
};

struct BandPlan {
    int screenWidth = 0;
    int screenHeight = 0;
    float scale = 0.0f;
    GridSize grid;
    // Covered grid pixels, row by row, left to right.
    std::vector<GridSpan> spans;
    // The screen rectangles to copy, top to bottom; no two share a row.
    std::vector<ScreenRect> strips;
    // The spans of strip i are spans[stripSpans[i]] up to spans[stripSpans[i + 1]].
    std::vector<std::size_t> stripSpans;
    // Per grid column, the two screen columns it is shrunk from.
    std::vector<int> leftColumn;
    std::vector<int> rightColumn;

    // Screen pixels the strips hold.
    std::size_t copiedPixels() const;
};

// The plan for `areas` (grid pixels, already clipped to the grid of `grid` size) on a
// screenWidth x screenHeight screen shrunk by `scale` into `grid`.
BandPlan planBands(const std::vector<CaptureArea>& areas, int screenWidth, int screenHeight, float scale,
                   GridSize grid);

// One copied strip: its first pixel (top-left of its rectangle) and the bytes from
// one of its rows to the next.
struct StripImage {
    const std::uint8_t* data = nullptr;
    std::size_t stride = 0;
};

// Shrinks the spans of strip `strip` of `plan` from its copy into `grid`, which must
// already have the plan's grid size. Top row first.
void shrinkStrip(const BandPlan& plan, std::size_t strip, const StripImage& image, const PixelLayout& layout,
                 PixelGrid& grid);

// The same for every strip marked in `refresh`.
void shrinkSpans(const BandPlan& plan, const std::vector<StripImage>& strips, const PixelLayout& layout,
                 const std::vector<bool>& refresh, PixelGrid& grid);

}  // namespace pixgrab
