// RgbColor's HSV conversions avoid fmod and lround because they run for every lamp
// on every sender tick. They must give the same bits as the textbook formulas,
// written out plainly here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/RgbColor.h"

namespace luxa::model {
namespace {

// The channel that is largest picks the 60-degree sector pair the hue falls in. For {255, 0, 128}
// red leads, (g - b) / delta is about -0.502, and 60 times that is about -30.1. std::fmod keeps
// the sign of its dividend, so 360 is added and the hue ends near 329.9.
Hsv referenceToHsv(const RgbColor& c) {
    const double r = (c.r & 0xFF) / 255.0, g = (c.g & 0xFF) / 255.0, b = (c.b & 0xFF) / 255.0;
    const double maxc = std::max({r, g, b}), minc = std::min({r, g, b}), delta = maxc - minc;
    double hue = 0.0;
    // A grey has delta 0, which would make the hue a division by zero, so greys and black keep hue
    // 0.
    if (maxc > 0.0 && delta > 0.0) {
        if (maxc == r) {
            hue = 60.0 * std::fmod((g - b) / delta, 6.0);
            if (hue < 0.0) hue += 360.0;
        } else if (maxc == g) {
            hue = 60.0 * ((b - r) / delta + 2.0);
        } else {
            hue = 60.0 * ((r - g) / delta + 4.0);
        }
    }
    return Hsv{hue, maxc == 0.0 ? 0.0 : delta / maxc, maxc};
}

RgbColor referenceFromHsv(double h, double s, double v) {
    // NaN is caught before the clamp because its comparisons are false and std::clamp would hand
    // it on to the rounding.
    h = std::isnan(h) ? 0.0 : std::clamp(h, 0.0, 360.0);
    s = std::isnan(s) ? 0.0 : std::clamp(s, 0.0, 1.0);
    v = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
    const double c = s * v, x = c * (1.0 - std::fabs(std::fmod(h / 60.0, 2.0) - 1.0)), m = v - c;
    double r = 0, g = 0, b = 0;
    // Hue 360 lands in the last branch with x = 0, which gives the same red as hue 0.
    if (h < 60) { r = c; g = x; }
    else if (h < 120) { r = x; g = c; }
    else if (h < 180) { g = c; b = x; }
    else if (h < 240) { g = x; b = c; }
    else if (h < 300) { r = x; b = c; }
    else { r = c; b = x; }
    // Halves round up: hue 90 at full saturation and value gives x = 0.5, then 127.5, then 128.
    auto channel = [](double u) { return u > 0.0 ? (u * 255.0 >= 255.0 ? 255 : int(std::lround(u * 255.0))) : 0; };
    return RgbColor{channel(r + m), channel(g + m), channel(b + m)};
}

TEST(HsvReference, ToHsvMatchesOnADenseGridOfColours) {
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 3) {
            for (int b = 0; b < 256; b += 7) {
                const RgbColor color{r, g, b};
                const Hsv fast = color.toHsv();
                const Hsv plain = referenceToHsv(color);
                ASSERT_EQ(fast.hue, plain.hue) << r << "," << g << "," << b;
                ASSERT_EQ(fast.saturation, plain.saturation);
                ASSERT_EQ(fast.value, plain.value);
                ASSERT_EQ(RgbColor::fromHsv(fast.hue, fast.saturation, fast.value),
                          referenceFromHsv(plain.hue, plain.saturation, plain.value));
            }
        }
    }
    // Channels outside 0-255 are read by their low 8 bits.
    EXPECT_EQ((RgbColor{300, -1, 0}).toHsv().hue, referenceToHsv(RgbColor{300, -1, 0}).hue);
}

TEST(HsvReference, FromHsvMatchesOverTheWholeRangeAndOutsideIt) {
    for (double h = -10.0; h <= 370.0; h += 0.75) {
        for (double s = -0.1; s <= 1.1; s += 0.05) {
            for (double v = -0.1; v <= 1.1; v += 0.05) {
                ASSERT_EQ(RgbColor::fromHsv(h, s, v), referenceFromHsv(h, s, v)) << h << " " << s << " " << v;
            }
        }
    }
    // The loops step through finite numbers, so NaN needs its own check; here it counts as hue 0.
    EXPECT_EQ(RgbColor::fromHsv(std::nan(""), 1, 1), referenceFromHsv(std::nan(""), 1, 1));
}

}  // namespace
}  // namespace luxa::model
