// The fast HSV conversions of the colour chain give the same bits as RgbColor's.

#include <gtest/gtest.h>

#include "device/colour/FastHsv.h"

namespace luxa::device {
namespace {

using model::RgbColor;

TEST(FastHsv, MatchesRgbColorOnADenseGrid) {
    int checked = 0;
    // Steps of 5 and 3 divide 255, so red and green reach both ends of their range; blue stops at
    // 252.
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 3) {
            for (int b = 0; b < 256; b += 7) {
                const RgbColor color{r, g, b};
                const model::Hsv plain = color.toHsv();
                const model::Hsv fast = fasthsv::toHsv(color);
                ASSERT_EQ(fast.hue, plain.hue) << r << "," << g << "," << b;
                ASSERT_EQ(fast.saturation, plain.saturation);
                ASSERT_EQ(fast.value, plain.value);
                ASSERT_EQ(fasthsv::fromHsv(plain.hue, plain.saturation, plain.value),
                          RgbColor::fromHsv(plain.hue, plain.saturation, plain.value));
                for (double x : {0.0, 0.1, 0.325, 0.5, 0.77, 1.0}) {
                    // Fresh copies for each x, so one brightness cannot influence the result of
                    // the next.
                    RgbColor a = color;
                    RgbColor b2 = color;
                    ASSERT_EQ(fasthsv::setBrightness(a, x), b2.setBrightness(x)) << x;
                }
                ++checked;
            }
        }
    }
    // The grid has 52 * 86 * 37 = 165464 colours; this fails if the loops are ever thinned out too
    // far.
    EXPECT_GT(checked, 50000);
    // Channels outside 0-255 are read by their low 8 bits, as RgbColor does.
    EXPECT_EQ(fasthsv::toHsv(RgbColor{300, -1, 0}).hue, (RgbColor{300, -1, 0}).toHsv().hue);
}

TEST(FastHsv, FromHsvMatchesOverTheWholeRange) {
    // Runs past both ends of hue, saturation and value, so the two versions must also agree on how
    // they treat input out of range.
    for (double h = -10.0; h <= 370.0; h += 0.75) {
        for (double s = -0.1; s <= 1.1; s += 0.05) {
            for (double v = -0.1; v <= 1.1; v += 0.05) {
                ASSERT_EQ(fasthsv::fromHsv(h, s, v), RgbColor::fromHsv(h, s, v)) << h << " " << s << " " << v;
            }
        }
    }
    // NaN cannot come up in the loops above. The results are colours, not doubles, so they can
    // still be compared for equality.
    EXPECT_EQ(fasthsv::fromHsv(std::nan(""), 1, 1), RgbColor::fromHsv(std::nan(""), 1, 1));
    EXPECT_EQ(fasthsv::fromHsv(120, std::nan(""), 1), RgbColor::fromHsv(120, std::nan(""), 1));
}

}  // namespace
}  // namespace luxa::device
