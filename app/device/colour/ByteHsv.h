#pragma once
// HSV conversions for colours whose channels all lie in 0-255, for the loops that
// run per lamp on every sender tick (colour chain and frame building).
//
// They run the arithmetic of RgbColor::toHsv and RgbColor::fromHsv (shared in
// model/HsvArithmetic.h), so every result is bit for bit the same; they only leave
// out what cannot happen for such colours (masking, NaN and range checks) and take
// c / 255 from a table instead of dividing. The tests compare them with RgbColor
// over a dense grid of the colour cube.
//
// One more fact the fast paths rely on, also checked by the tests: for every
// colour of the cube fromHsv(toHsv(c)) == c, so setting a colour's HSV value to
// the value it already has changes nothing and can be skipped.

#include <algorithm>
#include <array>

#include "model/HsvArithmetic.h"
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
    return model::hsv::toHsvOfBytes(c.r, c.g, c.b, [](int byte) { return unit(byte); });
}

// RgbColor::fromHsv for hue in 0..360 and saturation and value in 0..1 (what
// toHsv gives, and every value the chain sets), so no clamping is needed.
inline model::RgbColor fromHsv(double h, double s, double v) { return model::hsv::fromHsvInRange(h, s, v); }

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
