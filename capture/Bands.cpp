/*
 * Works out which screen pixels a list of grid areas depends on, and turns copies of those pixels
 * into grid pixels. `planBands` flags the covered grid pixels, cuts each grid row into runs and
 * gathers rows whose screen rows touch into strips. `shrinkStrip` then walks the runs of one strip
 * and averages four screen pixels into each grid pixel, using the column tables and offsets the
 * plan recorded. Planning and shrinking both rely on `sourceOf` and `nextOf`: if they disagreed,
 * the shrink would read outside its strip.
 */
#include "Bands.h"

#include <algorithm>

namespace pixgrab {
namespace {

// The screen column (or row) a grid column (row) is shrunk from, and the one after
// it, both on the screen: the rule of `shrinkFrame`.
int sourceOf(int gridIndex, float scale, int screenSide) {
    // Truncates: at scale 0.25 grid column 3 comes from screen column 12. The clamp keeps the
    // result on the screen if the division lands past the last column or row.
    return std::min(static_cast<int>(static_cast<float>(gridIndex) / scale), screenSide - 1);
}
// On the last screen column or row this gives `source` again, so the edge pixel is counted twice
// instead of reading past the screen.
int nextOf(int source, int screenSide) { return std::min(source + 1, screenSide - 1); }

}  // namespace

std::size_t BandPlan::copiedPixels() const {
    std::size_t pixels = 0;
    // Each side is widened before multiplying, so the product is not limited to int. Gaps between
    // runs count too.
    for (const ScreenRect& r : strips) pixels += static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    return pixels;
}

BandPlan planBands(const std::vector<CaptureArea>& areas, int screenWidth, int screenHeight, float scale,
                   GridSize grid) {
    BandPlan plan;
    plan.screenWidth = screenWidth;
    plan.screenHeight = screenHeight;
    plan.scale = scale;
    plan.grid = grid;
    // The plan returned here has an empty `stripSpans`, so `shrinkStrip` turns down every strip
    // index for it.
    if (grid.width <= 0 || grid.height <= 0 || screenWidth <= 0 || screenHeight <= 0) return plan;

    plan.leftColumn.resize(static_cast<std::size_t>(grid.width));
    plan.rightColumn.resize(static_cast<std::size_t>(grid.width));
    for (int x = 0; x < grid.width; ++x) {
        plan.leftColumn[static_cast<std::size_t>(x)] = sourceOf(x, scale, screenWidth);
        plan.rightColumn[static_cast<std::size_t>(x)] = nextOf(plan.leftColumn[static_cast<std::size_t>(x)], screenWidth);
    }

    // The union of the areas, one flag per grid pixel.
    const auto width = static_cast<std::size_t>(grid.width);
    // Flags make overlapping areas harmless: a pixel in two areas still lands in one run and is
    // shrunk once.
    std::vector<std::uint8_t> covered(width * static_cast<std::size_t>(grid.height), 0);
    for (const CaptureArea& a : areas) {
        const CaptureArea c = clipToGrid(a, grid.width, grid.height);
        for (int y = c.y0; y < c.y1; ++y) {
            std::uint8_t* row = &covered[static_cast<std::size_t>(y) * width];
            std::fill(row + c.x0, row + c.x1, std::uint8_t{1});
        }
    }

    for (int y = 0; y < grid.height; ++y) {
        const std::uint8_t* row = &covered[static_cast<std::size_t>(y) * width];
        const int top = sourceOf(y, scale, screenHeight);
        // One past the last row read. With `top` on the last screen row the rectangle is one row
        // high, otherwise two.
        const int bottom = nextOf(top, screenHeight) + 1;
        const std::size_t firstSpan = plan.spans.size();
        int left = grid.width;
        int right = 0;  // screen columns this row needs: left <= x < right
        for (int x = 0; x < grid.width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < grid.width && row[x] != 0) ++x;
            const int spanLeft = sourceOf(x0, scale, screenWidth);
            // `x` is already past the run, so its last column is x - 1. At scale 0.25 a run from 2
            // up to 5 starts at screen column 8 and ends at 4 * 4 + 1 + 1 = 18, ten columns wide.
            const int spanRight = nextOf(sourceOf(x - 1, scale, screenWidth), screenWidth) + 1;
            // The strip index 0 is a placeholder until the whole row has been placed in a strip
            // below.
            plan.spans.push_back(GridSpan{y, x0, x, 0, ScreenRect{spanLeft, top, spanRight - spanLeft, bottom - top}});
            left = std::min(left, spanLeft);
            right = std::max(right, spanRight);
        }
        if (plan.spans.size() == firstSpan) continue;

        // Rows that meet or touch the last strip's rows join it (only at scales of a
        // half and more do grid rows share screen rows).
        if (!plan.strips.empty() && top <= plan.strips.back().y + plan.strips.back().height) {
            ScreenRect& last = plan.strips.back();
            // The right edge is taken before `x` moves, because the width is relative to it:
            // columns 10 to 30 joined with 4 to 25 give x 4 and width 26.
            const int lastRight = last.x + last.width;
            last.x = std::min(last.x, left);
            last.width = std::max(lastRight, right) - last.x;
            last.height = std::max(last.y + last.height, bottom) - last.y;
        } else {
            plan.strips.push_back(ScreenRect{left, top, right - left, bottom - top});
        }
        // Only now is it known whether the row joined the last strip or opened a new one; either
        // way it is the last.
        for (std::size_t i = firstSpan; i < plan.spans.size(); ++i) plan.spans[i].strip = plan.strips.size() - 1;
    }
    // The extra entry closes the last strip. Walking the spans backwards leaves each strip's
    // lowest index in place: spans in strips 0, 0, 1 give 0, 2, 3.
    plan.stripSpans.assign(plan.strips.size() + 1, plan.spans.size());
    for (std::size_t i = plan.spans.size(); i-- > 0;) plan.stripSpans[plan.spans[i].strip] = i;
    return plan;
}

void shrinkStrip(const BandPlan& plan, std::size_t strip, const StripImage& image, const PixelLayout& layout,
                 PixelGrid& grid) {
    if (strip + 1 >= plan.stripSpans.size() || image.data == nullptr) return;
    const auto bpp = static_cast<std::size_t>(layout.bytesPerPixel);
    const ScreenRect& rect = plan.strips[strip];
    for (std::size_t i = plan.stripSpans[strip]; i < plan.stripSpans[strip + 1]; ++i) {
        const GridSpan& span = plan.spans[i];
        const int sy = sourceOf(span.y, plan.scale, plan.screenHeight);
        const int sy1 = nextOf(sy, plan.screenHeight);
        // The copy begins at the strip's own corner, so screen rows and columns are taken relative
        // to `rect`.
        const std::uint8_t* a = image.data + static_cast<std::size_t>(sy - rect.y) * image.stride;
        const std::uint8_t* b = image.data + static_cast<std::size_t>(sy1 - rect.y) * image.stride;
        Rgb* out = &grid.at(0, span.y);
        for (int x = span.x0; x < span.x1; ++x) {
            const auto column = static_cast<std::size_t>(x);
            const std::size_t p = static_cast<std::size_t>(plan.leftColumn[column] - rect.x) * bpp;
            const std::size_t q = static_cast<std::size_t>(plan.rightColumn[column] - rect.x) * bpp;
            // The bytes are summed as int, at most 1020, and the fraction is dropped: 10, 10, 11
            // and 11 give 42 >> 2 = 10.
            auto average = [&](int c) {
                return static_cast<std::uint8_t>((a[p + c] + a[q + c] + b[p + c] + b[q + c]) >> 2);
            };
            out[x] = Rgb{average(layout.red), average(layout.green), average(layout.blue)};
        }
    }
}

void shrinkSpans(const BandPlan& plan, const std::vector<StripImage>& strips, const PixelLayout& layout,
                 const std::vector<bool>& refresh, PixelGrid& grid) {
    // Stops at the shortest of the three lists. Strips not marked keep the grid pixels of an
    // earlier shrink.
    for (std::size_t i = 0; i < plan.strips.size() && i < strips.size() && i < refresh.size(); ++i) {
        if (refresh[i]) shrinkStrip(plan, i, strips[i], layout, grid);
    }
}

}  // namespace pixgrab
