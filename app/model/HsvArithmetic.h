#pragma once
// The HSV arithmetic of RgbColor, shared with the per-lamp fast paths of the
// colour chain (device/colour/ByteHsv.h): both run the same double operations in
// the same order, so their results are the same to the bit.

#include <algorithm>
#include <cmath>

#include "model/RgbColor.h"

namespace luxa::model::hsv {

// Rounds half away from zero into 0..255; NaN gives 0. (The integer part plus a
// half test is lround for non-negative values, without the library call: this
// runs for every lamp on every sender tick. For 0 <= scaled < 255 the difference
// to the integer part is exact.)
inline int toChannel(double component) {
    if (!(component > 0.0)) return 0;  // also catches NaN
    const double scaled = component * 255.0;
    if (scaled >= 255.0) return 255;
    const int whole = static_cast<int>(scaled);
    return whole + (scaled - static_cast<double>(whole) >= 0.5 ? 1 : 0);
}

// The colour of hue `h` in 0..360 and saturation `s` and value `v` in 0..1; the
// caller clamps what may lie outside.
inline RgbColor fromHsvInRange(double h, double s, double v) {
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
    return RgbColor{toChannel(red + match), toChannel(green + match), toChannel(blue + match)};
}

// The HSV of channels `ri`, `gi`, `bi` in 0-255: hue 0 for greys, saturation 0
// when the largest channel is 0. `unit(c)` is c / 255.0 (divided, or from a table).
template <typename Unit>
inline Hsv toHsvOfBytes(int ri, int gi, int bi, Unit unit) {
    const double red = unit(ri);
    const double green = unit(gi);
    const double blue = unit(bi);
    const int maxi = std::max({ri, gi, bi});
    const double maxc = unit(maxi);
    const double minc = unit(std::min({ri, gi, bi}));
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
    const double saturation = maxc == 0.0 ? 0.0 : delta / maxc;
    return Hsv{hue, saturation, maxc};
}

}  // namespace luxa::model::hsv
