#pragma once
// The HSV conversions of RgbColor, computed the same way step for step but
// without the library calls that dominate the colour chain's time (fmod on
// values that are already in range, lround on non-negative values). They give
// bit-identical results to RgbColor::toHsv, RgbColor::fromHsv and
// RgbColor::setBrightness; a test checks them against those over a dense grid.

#include <algorithm>
#include <cmath>

#include "model/RgbColor.h"

namespace luxa::device::fasthsv {

inline model::Hsv toHsv(const model::RgbColor& color) {
    const int ri = color.r & 0xFF;
    const int gi = color.g & 0xFF;
    const int bi = color.b & 0xFF;
    const double red = static_cast<double>(ri) / 255.0;
    const double green = static_cast<double>(gi) / 255.0;
    const double blue = static_cast<double>(bi) / 255.0;
    const int maxi = std::max(ri, std::max(gi, bi));
    const int mini = std::min(ri, std::min(gi, bi));
    const double maxc = static_cast<double>(maxi) / 255.0;
    const double minc = static_cast<double>(mini) / 255.0;
    const double delta = maxc - minc;

    double hue = 0.0;
    if (maxi > 0 && delta > 0.0) {
        if (maxi == ri) {
            // (green - blue) / delta lies in -1..1, where fmod(x, 6) is x itself.
            hue = 60.0 * ((green - blue) / delta);
            if (hue < 0.0) hue += 360.0;
        } else if (maxi == gi) {
            hue = 60.0 * ((blue - red) / delta + 2.0);
        } else {
            hue = 60.0 * ((red - green) / delta + 4.0);
        }
    }
    return model::Hsv{hue, maxi == 0 ? 0.0 : delta / maxc, maxc};
}

// Half away from zero into 0..255, as RgbColor::fromHsv rounds.
inline int toChannel(double component) {
    if (!(component > 0.0)) return 0;
    const double scaled = component * 255.0;
    if (scaled >= 255.0) return 255;
    const double whole = std::floor(scaled);
    return static_cast<int>(whole) + (scaled - whole >= 0.5 ? 1 : 0);
}

inline double clampUnit(double x) {
    if (std::isnan(x)) return 0.0;
    return std::clamp(x, 0.0, 1.0);
}

inline model::RgbColor fromHsv(double hue, double saturation, double value) {
    const double h = std::isnan(hue) ? 0.0 : std::clamp(hue, 0.0, 360.0);
    const double s = clampUnit(saturation);
    const double v = clampUnit(value);

    const double chroma = s * v;
    // fmod(h / 60, 2) for h / 60 in 0..6; each subtraction is exact.
    const double sector = h / 60.0;
    const double wrapped = sector < 2.0 ? sector : sector < 4.0 ? sector - 2.0 : sector < 6.0 ? sector - 4.0 : 0.0;
    const double secondary = chroma * (1.0 - std::fabs(wrapped - 1.0));
    const double match = v - chroma;

    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    if (h < 60.0) {
        red = chroma;
        green = secondary;
    } else if (h < 120.0) {
        red = secondary;
        green = chroma;
    } else if (h < 180.0) {
        green = chroma;
        blue = secondary;
    } else if (h < 240.0) {
        green = secondary;
        blue = chroma;
    } else if (h < 300.0) {
        red = secondary;
        blue = chroma;
    } else {
        red = chroma;
        blue = secondary;
    }
    return model::RgbColor{toChannel(red + match), toChannel(green + match), toChannel(blue + match)};
}

inline model::RgbColor& setBrightness(model::RgbColor& color, double x) {
    const model::Hsv hsv = toHsv(color);
    color = fromHsv(hsv.hue, hsv.saturation, x);
    return color;
}

}  // namespace luxa::device::fasthsv
