#pragma once
// Older applications install their icon as an XPM picture (C source text). The
// saved icon is always a PNG file, so such a picture is decoded here and encoded
// again as a PNG. The text comes from any installed file: sizes, colour counts
// and line lengths are checked before use, and anything unexpected gives no
// picture rather than a guess.

#include <optional>
#include <string>
#include <string_view>

namespace procwatch {

// Larger XPM pictures are refused; icons are far smaller.
inline constexpr int kMaxXpmSide = 512;

// The PNG file (8-bit RGBA) of the XPM picture in `text`, or nothing when the
// text is not an XPM picture this reader understands.
std::optional<std::string> xpmToPng(std::string_view text);

// An uncompressed PNG file of `width` x `height` RGBA pixels (row by row, four
// bytes a pixel). Nothing when the sizes do not match the data.
std::optional<std::string> encodePngRgba(int width, int height, std::string_view rgba);

}  // namespace procwatch
