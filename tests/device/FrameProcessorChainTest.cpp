// Colour processing chain: dark cut-off, smoothing and brightness curve.

#include <gtest/gtest.h>

#include "device/colour/ColorLists.h"
#include "device/colour/FrameProcessorChain.h"

namespace luxa::device {
namespace {

using model::RgbColor;

ColorSendRequest requestOf(const std::string& id, ColorList top, double smoothing = kDefaultSmoothing) {
    ColorSendRequest request;
    request.sides = model::SideColorSet(id);
    request.sides->top = std::move(top);
    request.smoothing = smoothing;
    return request;
}

// Runs `target` through the smoothing stage after a first request of `from`, and
// answers the red channel of each tick.
std::vector<int> fade(int from, int to, double f, int ticks) {
    SmoothingProcessor smoothing;
    auto first = requestOf("d", {RgbColor{from, 0, 0}}, f);
    smoothing.process(first);
    std::vector<int> out;
    for (int i = 0; i < ticks; ++i) {
        auto next = requestOf("d", {RgbColor{to, 0, 0}}, f);
        smoothing.process(next);
        out.push_back(next.sides->top[0].r);
    }
    return out;
}

TEST(Smoothing, FadesWithTruncationAndSettlesShortOfWhite) {
    EXPECT_EQ(fade(0, 255, 0.65, 15),
              (std::vector<int>{89, 147, 184, 208, 224, 234, 241, 245, 248, 250, 251, 252, 253, 253, 253}));
    const auto down = fade(255, 0, 0.65, 12);
    EXPECT_GT(down[10], 0);
    EXPECT_EQ(down[11], 0);  // reaches 0 on the 12th tick
    EXPECT_EQ(fade(0, 255, 0.0, 2), (std::vector<int>{255, 255}));
    EXPECT_EQ(fade(40, 255, 1.0, 3), (std::vector<int>{40, 40, 40}));
}

TEST(Smoothing, NewLampsFadeInFromDefaultBlue) {
    SmoothingProcessor smoothing;
    auto first = requestOf("d", {RgbColor{0, 0, 0}});
    smoothing.process(first);
    auto grown = requestOf("d", {RgbColor{0, 0, 0}, RgbColor{0, 0, 0}});
    smoothing.process(grown);
    EXPECT_EQ(grown.sides->top[0], (RgbColor{0, 0, 0}));
    EXPECT_EQ(grown.sides->top[1], (RgbColor{0, 0, 165}));  // 255 * 0.65, truncated
    ASSERT_NE(smoothing.history("d"), nullptr);
    EXPECT_EQ(smoothing.history("d")->top.size(), 2u);
    EXPECT_EQ(smoothing.history("other"), nullptr);
}

TEST(BrightnessCurve, KeepsEndsDarkensMiddleLiftsBottom) {
    const std::pair<double, double> table[] = {
        {0.0, 0.0}, {0.05, 0.0574}, {0.1, 0.1}, {0.3, 0.1444}, {0.55, 0.325}, {1.0, 1.0},
    };
    for (const auto& [in, out] : table) EXPECT_NEAR(BrightnessCurveProcessor::curve(in), out, 0.0005) << in;
}

TEST(DarkCutoff, CutsDarkColoursAndSnapsReds) {
    struct Case {
        RgbColor in;
        RgbColor out;
    };
    const Case cases[] = {
        {{15, 5, 5}, {0, 0, 0}},                                            // value 0.059: black
        {{17, 0, 0}, {17, 0, 0}},                                           // value 0.067 stays
        {RgbColor::fromHsv(350, 1, 1), {255, 0, 0}},                        // hue 350 -> 0
        {RgbColor::fromHsv(350, 0.5, 0.8), RgbColor::fromHsv(0, 0.5, 0.8)}, // keeps saturation and value
        {RgbColor::fromHsv(340, 1, 1), RgbColor::fromHsv(340, 1, 1)},       // hue 340 stays
        {RgbColor::fromHsv(8, 1, 1), {255, 0, 0}},                          // hue 8 -> 0
        {RgbColor::fromHsv(11, 1, 1), RgbColor::fromHsv(11, 1, 1)},         // hue 11 stays
        {{120, 120, 120}, {120, 120, 120}},                                 // grey stays grey
    };
    for (const Case& c : cases) {
        RgbColor color = c.in;
        DarkCutoffProcessor::apply(color);
        EXPECT_EQ(color, c.out) << c.in.r << "," << c.in.g << "," << c.in.b;
    }
}

TEST(FrameProcessorChain, RunsOnACopyAndKeepsHistoryBeforeTheCurve) {
    FrameProcessorChain chain;
    EXPECT_FALSE(chain.latestProcessed("d"));
    chain.clearForceOnce("d");  // nothing stored: nothing happens

    auto request = requestOf("d", {RgbColor{140, 140, 140}});
    request.subdeviceColorList = {RgbColor{1, 1, 1}};
    request.forceOnce = true;
    chain.putLatest(request);

    const auto out = chain.latestProcessed("d");
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->sides->top[0].toHsv().value, BrightnessCurveProcessor::curve(140.0 / 255), 1.0 / 255);
    EXPECT_EQ(out->subdeviceColorList, request.subdeviceColorList);
    EXPECT_EQ(chain.latest("d")->sides->top[0], (RgbColor{140, 140, 140}));  // stored request unchanged

    // The history holds the smoothed colour, not the curved one: a second tick of
    // the same request gives the same output.
    EXPECT_EQ(chain.latestProcessed("d")->sides->top, out->sides->top);

    chain.clearForceOnce("d");
    EXPECT_FALSE(chain.latest("d")->forceOnce);

    ColorSendRequest noSides;
    chain.putLatest(noSides);  // not kept
    EXPECT_FALSE(chain.latestProcessed("---"));
}

TEST(FrameProcessorChain, OffRequestSkipsTheChainAndKeepsTheHistory) {
    FrameProcessorChain chain;
    chain.putLatest(requestOf("d", {RgbColor{0, 200, 0}}, 0.0));
    const auto shown = chain.latestProcessed("d");

    auto off = requestOf("d", {RgbColor{3, 3, 3}});  // would be cut to black by the chain
    off.mustSend = true;
    chain.putLatest(off);
    EXPECT_EQ(chain.latestProcessed("d")->sides->top, (ColorList{RgbColor{3, 3, 3}}));

    // Back on with smoothing 1: the output stays at the last colours shown before the off request.
    chain.putLatest(requestOf("d", {RgbColor{255, 0, 0}}, 1.0));
    EXPECT_EQ(chain.latestProcessed("d")->sides->top, shown->sides->top);
}

}  // namespace
}  // namespace luxa::device
