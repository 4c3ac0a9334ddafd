#pragma once
// HSV conversions for colours whose channels all lie in 0-255, for the loops that
// run per lamp on every sender tick (colour chain and frame building).
//
// They compute exactly what RgbColor::toHsv and RgbColor::fromHsv compute, with
// the same double operations in the same order, so every result is bit for bit
// the same; they only leave out what cannot happen for such colours (masking,
// NaN and range checks) and take c / 255 from a table instead of dividing. The
// tests compare them with RgbColor over a dense grid of the colour cube.
//
// One more fact the fast paths rely on, also checked by the tests: for every
// colour of the cube fromHsv(toHsv(c)) == c, so setting a colour's HSV value to
// the value it already has changes nothing and can be skipped.

#include <algorithm>
#include <array>
#include <cmath>

#include "model/RgbColor.h"

namespace luxa::device::bytehsv {

// kUnit[c] == c / 255.0, the channel as RgbColor::toHsv sees it.
inline constexpr std::array<double, 256> kUnit = [] {
    std::array<double, 256> unit{};
    for (int c = 0; c < 256; ++c) unit[static_cast<std::size_t>(c)] = static_cast<double>(c) / 255.0;
    return unit;
}();

inline bool inByteRange(const model::RgbColor& c) {
    return static_cast<unsigned>(c.r) <= 255u && static_cast<unsigned>(c.g) <= 255u && static_cast<unsigned>(c.b) <= 255u;
}

inline int maxChannel(const model::RgbColor& c) { return std::max({c.r, c.g, c.b}); }
inline int minChannel(const model::RgbColor& c) { return std::min({c.r, c.g, c.b}); }

inline double unit(int byte) { return kUnit[static_cast<std::size_t>(byte)]; }

// RgbColor::toHsv for a colour with every channel in 0-255.
inline model::Hsv toHsv(const model::RgbColor& c) {
    const int ri = c.r;
    const int gi = c.g;
    const int bi = c.b;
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
            hue = 60.0 * ((green - blue) / delta);
            if (hue < 0.0) hue += 360.0;
        } else if (maxi == gi) {
            hue = 60.0 * ((blue - red) / delta + 2.0);
        } else {
            hue = 60.0 * ((red - green) / delta + 4.0);
        }
    }
    const double saturation = maxc == 0.0 ? 0.0 : delta / maxc;
    return model::Hsv{hue, saturation, maxc};
}

// The channel rounding of RgbColor::fromHsv: half away from zero into 0..255.
// For 0 <= scaled < 255 the difference to its integer part is exact.
inline int toChannel(double component) {
    if (!(component > 0.0)) return 0;
    const double scaled = component * 255.0;
    if (scaled >= 255.0) return 255;
    const int whole = static_cast<int>(scaled);
    return whole + (scaled - static_cast<double>(whole) >= 0.5 ? 1 : 0);
}

// RgbColor::fromHsv for hue in 0..360 and saturation and value in 0..1 (what
// toHsv gives, and every value the chain sets), so no clamping is needed.
inline model::RgbColor fromHsv(double h, double s, double v) {
    const double chroma = s * v;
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

// RgbColor::setBrightness(value) for value in 0..1: nothing to do when the colour
// already has that value.
inline void setValue(model::RgbColor& c, double value) {
    if (unit(maxChannel(c)) == value) return;
    const model::Hsv hsv = toHsv(c);
    c = fromHsv(hsv.hue, hsv.saturation, value);
}

// setValue(c, t / 255.0) for a byte t, without HSV. Keeping hue and saturation
// while the value goes from M (the largest channel) to t scales every channel by
// t / M, and fromHsv rounds that product half away from zero; its doubles are off
// by far less than the 1 / (2M) that separates a quotient from the next half, so
// the integer rounding gives the same bytes. Only a product of exactly one half
// is left to the doubles (taking the HSV path).
inline void setValueToByte(model::RgbColor& c, int t) {
    const int m = maxChannel(c);
    if (m == t) return;
    if (m == 0) {
        c = model::RgbColor{t, t, t};
        return;
    }
    const int twiceM = 2 * m;
    int out[3];
    const int in[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        // round(in * t / m) = floor((2 * in * t + m) / 2m); a half when that divides evenly.
        const int numerator = 2 * in[i] * t + m;
        const int quotient = numerator / twiceM;
        if (quotient * twiceM == numerator) {
            const model::Hsv hsv = toHsv(c);
            c = fromHsv(hsv.hue, hsv.saturation, unit(t));
            return;
        }
        out[i] = quotient;
    }
    c = model::RgbColor{out[0], out[1], out[2]};
}

}  // namespace luxa::device::bytehsv
