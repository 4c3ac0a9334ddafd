#include "engine/sampling/CaptureParams.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace luxa::engine {
namespace {

// The rate written with three digits after the point and read back, so the value
// is exactly the one a person would read (0.0558... becomes 0.056).
double toThreeDecimals(double rate) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, rate, std::chars_format::fixed, 3);
    if (written.ec != std::errc{}) return rate;
    double parsed = rate;
    std::from_chars(text, written.ptr, parsed);
    return parsed;
}

}  // namespace

CaptureParams computeCaptureParams(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (width <= kDefaultScreenWidth && height <= kDefaultScreenHeight) return {};
    const double byWidth = 192.0 / width;
    const double byHeight = 108.0 / height;
    CaptureParams params;
    params.scaleRate = toThreeDecimals(byWidth > byHeight ? byHeight : byWidth);
    // Screens wider than 192000 pixels do not exist, but a timer needs 1 ms at least.
    params.delayMilliseconds = std::max(1, 192000 / width);
    return params;
}

ShrunkSize shrunkImageSize(int width, int height, double scaleRate) {
    const float scale = static_cast<float>(scaleRate);
    auto side = [scale](int pixels) {
        const float scaled = std::round(static_cast<float>(std::max(0, pixels)) * scale);
        if (!(scaled > 0.0f)) return 0;  // also a NaN rate
        return scaled < 1.0e9f ? static_cast<int>(scaled) : 1000000000;
    };
    return {side(width), side(height)};
}

}  // namespace luxa::engine
