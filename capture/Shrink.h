#pragma once
// From a captured screen image to the pixel grid the area colours are read from.
//
// The shrink reads only the pixels it needs straight from the captured image: output
// pixel (x, y) is the average, rounded down, of the 2 x 2 block whose top-left is
// source pixel (x / scale, y / scale), both truncated; the block is clamped to the
// last row and column of the image. Rows are counted in the image's own order, so an
// image stored bottom row first is shrunk in that order and then turned top row first.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "AreaColor.h"

namespace pixgrab {

// Where the channels of one pixel sit: bytes per pixel and the byte offsets of red,
// green and blue in it.
struct PixelLayout {
    int bytesPerPixel = 4;
    int red = 2;
    int green = 1;
    int blue = 0;
};

// A captured image owned by someone else.
struct FrameView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;  // bytes from one stored row to the next
    PixelLayout layout;
    bool bottomUp = false;   // the bottom screen row is stored first
};

// A frame whose pointer, sizes, stride and layout can be read without leaving it.
bool isUsable(const FrameView& frame);

struct GridSize {
    int width = 0;
    int height = 0;
};

// The size of the screen shrunk by `scale`: each side times scale, rounded half away
// from zero in single precision. No size for a scale that is not in (0, 1] or a
// result without a pixel.
std::optional<GridSize> scaledSize(int width, int height, float scale);

// Shrinks `frame` by `scale` into `grid` of the given size (from `scaledSize`).
void shrinkFrame(const FrameView& frame, float scale, GridSize size, PixelGrid& grid);

// The frame as it is, pixel for pixel, top row first.
void copyFrame(const FrameView& frame, PixelGrid& grid);

}  // namespace pixgrab
