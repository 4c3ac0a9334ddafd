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
#include <cmath>
#include <cstdint>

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

// Within this distance of a half, a scaled channel is left to the HSV doubles
// (see setValue); their error is some 1e-13 of a channel step.
inline constexpr double kHalfMargin = 1e-6;

// RgbColor::setBrightness(value) for value in 0..1: nothing to do when the colour
// already has that value. Keeping hue and saturation while the value goes from
// M / 255 (M the largest channel) to `value` scales every channel by
// value * 255 / M, and fromHsv rounds the product half away from zero. The
// product taken here and fromHsv's differ by far less than kHalfMargin, so where
// the product lies farther than that from a half both round alike; nearer, and
// for black (no hue to keep), the HSV path decides.
// `scale` is value * 255.0 / M, or anything when M is 0. (Channels are kept in
// scalars, not arrays: a colour read back from three separate stores stalls.)
inline void setValueScaled(model::RgbColor& c, double value, double scale) {
    const int m = maxChannel(c);
    if (unit(m) == value) return;
    if (m > 0) {
        bool nearHalf = false;
        auto scaled = [&](int channel) {
            const double x = static_cast<double>(channel) * scale;
            const int whole = static_cast<int>(x);
            const double fraction = x - static_cast<double>(whole);
            nearHalf |= std::abs(fraction - 0.5) < kHalfMargin;
            return std::min(255, whole + (fraction >= 0.5 ? 1 : 0));
        };
        const int r = scaled(c.r);
        const int g = scaled(c.g);
        const int b = scaled(c.b);
        if (!nearHalf) {
            c = model::RgbColor{r, g, b};
            return;
        }
    }
    const model::Hsv hsv = toHsv(c);
    c = fromHsv(hsv.hue, hsv.saturation, value);
}

inline void setValue(model::RgbColor& c, double value) {
    const int m = maxChannel(c);
    setValueScaled(c, value, m > 0 ? value * 255.0 / static_cast<double>(m) : 0.0);
}

// n / d (rounded down) for 0 <= n < 2^17 and 1 <= d <= 510, by a multiplication:
// with r = floor(2^32 / d) + 1, n * r / 2^32 exceeds n / d by less than
// n / 2^32 < 1 / d, too little to reach the next whole number.
inline constexpr std::array<std::uint64_t, 511> kReciprocal = [] {
    std::array<std::uint64_t, 511> r{};
    for (std::uint64_t d = 1; d < 511; ++d) r[d] = (std::uint64_t{1} << 32) / d + 1;
    return r;
}();
inline int divideSmall(int n, int d) {
    return static_cast<int>((static_cast<std::uint64_t>(n) * kReciprocal[static_cast<std::size_t>(d)]) >> 32);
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
    bool half = false;
    // round(in * t / m) = floor((2 * in * t + m) / 2m); a half when that divides evenly.
    auto scaled = [&](int channel) {
        const int numerator = 2 * channel * t + m;
        const int quotient = divideSmall(numerator, twiceM);
        half |= quotient * twiceM == numerator;
        return quotient;
    };
    const int r = scaled(c.r);
    const int g = scaled(c.g);
    const int b = scaled(c.b);
    if (half) {
        const model::Hsv hsv = toHsv(c);
        c = fromHsv(hsv.hue, hsv.saturation, unit(t));
        return;
    }
    c = model::RgbColor{r, g, b};
}

}  // namespace luxa::device::bytehsv
