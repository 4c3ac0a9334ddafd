/*
 * Compares the colour conversions, colour setters, blending, starting colours and enum helpers
 * with fixed expected values. Rows of a table each start from their own input, so a failing row
 * does not disturb the next one. Integer channels are compared exactly, which pins down the
 * rounding: half of 255 becomes 128 when it comes from HSV but 127 when it comes from a blend. The
 * tests share no fixture and need no order among themselves.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/Enums.h"
#include "model/RgbColor.h"
#include "model/SideColorSet.h"

namespace luxa::model {
namespace {

TEST(RgbColorTest, FromHsvRoundsEachChannelToNearest) {
    struct Case {
        double h, s, v;
        RgbColor expected;
    };
    const Case cases[] = {
        {240, 1, 1, {0, 0, 255}},
        {0, 1, 1, {255, 0, 0}},
        {360, 1, 1, {255, 0, 0}},
        {120, 1, 0.5, {0, 128, 0}},     // 127.5 rounds up
        {60, 0.5, 1, {255, 255, 128}},  // secondary channel 127.5
        {300, 1, 1, {255, 0, 255}},
        {0, 0, 0.2, {51, 51, 51}},
        // Out-of-range inputs are clamped instead of producing garbage.
        {-30, 2, 1.5, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RgbColor::fromHsv(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
    }
}

TEST(RgbColorTest, ToHsvGivesHueZeroForGreysAndWrapsNegativeRedHues) {
    EXPECT_DOUBLE_EQ((RgbColor::toHsv(RgbColor{128, 128, 128})).hue, 0.0);
    EXPECT_DOUBLE_EQ((RgbColor::toHsv(RgbColor{128, 128, 128})).saturation, 0.0);
    // Black has a largest channel of 0, so dividing the channel spread by it must be avoided;
    // saturation is then 0.
    EXPECT_DOUBLE_EQ((RgbColor::toHsv(RgbColor{0, 0, 0})).saturation, 0.0);
    // Red is the largest channel and green minus blue is -128, so the hue starts as 60 * -128 /
    // 255 = -30.12 and gains 360 to become 329.88.
    EXPECT_NEAR((RgbColor::toHsv(RgbColor{255, 0, 128})).hue, 329.88, 0.01);
    EXPECT_DOUBLE_EQ((RgbColor::toHsv(RgbColor{0, 0, 255})).hue, 240.0);
}

TEST(RgbColorTest, SetBrightnessClampsAndKeepsHueAndSaturation) {
    struct Case {
        RgbColor start;
        double x;
        RgbColor expected;
    };
    const Case cases[] = {
        {{0, 0, 255}, 0.5, {0, 0, 128}},  // 127.5 rounds to 128
        {{0, 0, 255}, -0.5, {0, 0, 0}},
        {{0, 0, 100}, 2.0, {0, 0, 255}},
        {{100, 100, 100}, 0.2, {51, 51, 51}},  // a grey stays grey
        {{0, 0, 0}, 1.0, {255, 255, 255}},     // black becomes the grey of value x
        {{255, 128, 0}, 1.0, {255, 128, 0}},
    };
    for (const auto& c : cases) {
        RgbColor color = c.start;
        RgbColor& result = color.setBrightness(c.x);
        // Comparing addresses shows that the setter returns the object itself, so calls can be
        // chained without changing a copy.
        EXPECT_EQ(&result, &color) << "changes the colour in place";
        EXPECT_EQ(color, c.expected) << c.x;
    }
}

// Wrapping round the circle would turn 400 into 40 and -10 into 350, and neither of those is the
// pure red expected here.
TEST(RgbColorTest, SetHueOutsideRangeBecomesZeroNotTheNearerBound) {
    struct Case {
        double x;
        RgbColor expected;
    };
    const Case cases[] = {
        {400, {255, 0, 0}}, {-10, {255, 0, 0}}, {120, {0, 255, 0}}, {360, {255, 0, 0}}, {240, {0, 0, 255}},
    };
    for (const auto& c : cases) {
        RgbColor color{0, 0, 255};
        color.setHue(c.x);
        EXPECT_EQ(color, c.expected) << c.x;
    }
    RgbColor dim{0, 0, 128};
    EXPECT_EQ(dim.setHue(0), (RgbColor{128, 0, 0})) << "value and saturation stay";
}

TEST(RgbColorTest, ToColorKeepsTheLowEightBitsOfAValueReadAsItStands) {
    EXPECT_EQ((RgbColor{0, 0, 255}).toColor(), 0xFF0000FFu);
    // Channels are packed from the high byte down as alpha, red, green, blue. Without the mask,
    // the ninth bit of 300 would reach into the alpha byte.
    EXPECT_EQ((RgbColor{300, 1, 2}).toColor(), 0xFF2C0102u);  // 300 & 0xFF = 44
    EXPECT_EQ((RgbColor{18, 52, 86}).toColor(), 0xFF123456u);
}

TEST(RgbColorTest, BlendWeightsAAndTruncatesTowardZero) {
    const RgbColor red{255, 0, 0};
    const RgbColor blue{0, 0, 255};
    // The weight belongs to the first colour: 255 * 0.5 = 127.5 for both red and blue, cut to 127.
    EXPECT_EQ(blendColors(red, blue, 0.5), (RgbColor{127, 0, 127}));
    EXPECT_EQ(blendColors(red, blue, 1.0), red);
    EXPECT_EQ(blendColors(red, blue, 0.0), blue);
    // A weight far out of range saturates instead of overflowing the cast.
    const RgbColor huge = blendColors(red, blue, 1e300);
    EXPECT_EQ(huge.r, std::numeric_limits<int>::max());
}

TEST(RgbColorTest, RandomNeverDrawsTwoHundredFiftyFive) {
    int highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const RgbColor c = RgbColor::random();
        for (int channel : {c.r, c.g, c.b}) {
            ASSERT_GE(channel, 0);
            ASSERT_LE(channel, 254);
            highest = std::max(highest, channel);
        }
    }
    // The loop looks at 60000 channel values, so if the 255 possible values are equally likely,
    // missing 254 by chance is practically impossible.
    EXPECT_EQ(highest, 254);
}

TEST(RgbColorTest, DefaultBlueAndListCopiesAreIndependent) {
    EXPECT_EQ(defaultBlue(), (RgbColor{0, 0, 255}));
    std::vector<RgbColor> original{{1, 2, 3}};
    auto copy = copyColorList(original);
    copy[0].setBrightness(0);
    EXPECT_EQ(original[0], (RgbColor{1, 2, 3}));
}

TEST(SideColorSetTest, StartsWithOneBlackColourPerSide) {
    const SideColorSet set("1-COM3-Tervo-4");
    EXPECT_EQ(set.bindProductId, "1-COM3-Tervo-4");
    for (const auto* side : {&set.top, &set.leftBottom, &set.rightBottom, &set.left, &set.right}) {
        // The assertion ends the test before front() could be called on an empty list, which would
        // be undefined.
        ASSERT_EQ(side->size(), 1u);
        EXPECT_EQ(side->front(), (RgbColor{0, 0, 0}));
    }
}

TEST(EnumTest, IndexFallbackAndTextForm) {
    EXPECT_EQ(enumFromIndex<CompanyEnum>(1), CompanyEnum::tavrin);
    EXPECT_EQ(enumFromIndex<CompanyEnum>(2), CompanyEnum::common);
    // No enumerator has a negative index, so the caller gets the fallback instead of an invalid
    // enum value.
    EXPECT_EQ(enumFromIndex<CompanyEnum>(-1), CompanyEnum::common);
    EXPECT_EQ(enumFromIndex<LightEffectDirectionEnum>(32), LightEffectDirectionEnum::rightOrderLeftReversal);
    EXPECT_EQ(enumIndex(LightEffectDirectionEnum::empty25), 25);
    EXPECT_EQ(enumIndex(LightEffectDirectionEnum::leftRightReversal), 26);
    EXPECT_EQ(enumText(CompanyEnum::common), "CompanyEnum.common");
    // The text repeats the type and enumerator exactly as the code spells them, so renaming either
    // one changes it.
    EXPECT_EQ(enumText(ScreenCaptureColorModeEmun::movie_21_9), "ScreenCaptureColorModeEmun.movie_21_9");
    EXPECT_EQ(enumText(DeviceLightModelSendType::ALLSEND), "DeviceLightModelSendType.ALLSEND");
}

}  // namespace
}  // namespace luxa::model
