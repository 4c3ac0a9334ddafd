/*
 * Turns a borrowed capture buffer into a grid of Rgb pixels with the top row first, either shrunk
 * or at full size. A frame has to pass isUsable first, because neither writer checks it. For a
 * shrink, scaledSize then gives the grid size, and shrinkFrame must get that size together with
 * the same scale; copyFrame needs no size.
 */
#include "Shrink.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pixgrab {

bool isUsable(const FrameView& frame) {
    const PixelLayout& l = frame.layout;
    if (frame.data == nullptr || frame.width <= 0 || frame.height <= 0) return false;
    if (l.bytesPerPixel < 3 || l.bytesPerPixel > 4) return false;
    for (int offset : {l.red, l.green, l.blue}) {
        if (offset < 0 || offset >= l.bytesPerPixel) return false;
    }
    // A stride above the minimum is row padding and is accepted. The casts widen before
    // multiplying, so a large width cannot overflow int.
    return frame.stride >= static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(l.bytesPerPixel);
}

std::optional<GridSize> scaledSize(int width, int height, float scale) {
    // The range test is negated as a whole so that a NaN scale, which fails both comparisons, is
    // turned down too.
    if (!(scale > 0.0f && scale <= 1.0f) || width <= 0 || height <= 0) return std::nullopt;
    const int w = static_cast<int>(std::round(static_cast<float>(width) * scale));
    const int h = static_cast<int>(std::round(static_cast<float>(height) * scale));
    if (w < 1 || h < 1) return std::nullopt;
    return GridSize{w, h};
}

void shrinkFrame(const FrameView& frame, float scale, GridSize size, PixelGrid& grid) {
    grid.resize(size.width, size.height);
    const PixelLayout& l = frame.layout;
    const int bpp = l.bytesPerPixel;
    // Byte offsets of the two source columns of every output column.
    std::vector<std::size_t> left(static_cast<std::size_t>(size.width));
    std::vector<std::size_t> right(static_cast<std::size_t>(size.width));
    for (int x = 0; x < size.width; ++x) {
        const int sx = std::min(static_cast<int>(static_cast<float>(x) / scale), frame.width - 1);
        left[static_cast<std::size_t>(x)] = static_cast<std::size_t>(sx) * static_cast<std::size_t>(bpp);
        // At the right edge the second column falls back on the first: width 3 at scale 0.5 gives
        // 2 columns, and x = 1 reads source column 2 twice.
        right[static_cast<std::size_t>(x)] = static_cast<std::size_t>(std::min(sx + 1, frame.width - 1)) * static_cast<std::size_t>(bpp);
    }
    for (int y = 0; y < size.height; ++y) {
        const int sy = std::min(static_cast<int>(static_cast<float>(y) / scale), frame.height - 1);
        const int sy1 = std::min(sy + 1, frame.height - 1);
        const std::uint8_t* a = frame.data + static_cast<std::size_t>(sy) * frame.stride;
        const std::uint8_t* b = frame.data + static_cast<std::size_t>(sy1) * frame.stride;
        // Writing through out[x] relies on each grid row being contiguous.
        Rgb* out = &grid.at(0, frame.bottomUp ? size.height - 1 - y : y);
        for (int x = 0; x < size.width; ++x) {
            const std::size_t p = left[static_cast<std::size_t>(x)];
            const std::size_t q = right[static_cast<std::size_t>(x)];
            auto average = [&](int c) {
                // The bytes are promoted to int, so the largest sum, 4 * 255 = 1020, fits and
                // gives 255 after the shift.
                return static_cast<std::uint8_t>((a[p + c] + a[q + c] + b[p + c] + b[q + c]) >> 2);
            };
            out[x] = Rgb{average(l.red), average(l.green), average(l.blue)};
        }
    }
}

void copyFrame(const FrameView& frame, PixelGrid& grid) {
    grid.resize(frame.width, frame.height);
    const PixelLayout& l = frame.layout;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = frame.data + static_cast<std::size_t>(y) * frame.stride;
        // With height 1080 and bottomUp set, stored row 0 goes to grid row 1079.
        Rgb* out = &grid.at(0, frame.bottomUp ? frame.height - 1 - y : y);
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(l.bytesPerPixel);
            out[x] = Rgb{p[l.red], p[l.green], p[l.blue]};
        }
    }
}

}  // namespace pixgrab
