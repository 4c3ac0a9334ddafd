// The fast paths of the colour chain and the frame building against the plain
// HSV implementation (ReferenceColourChain): same colours, same frame bytes, on a
// dense grid of the colour cube and over long smoothing sequences.

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "ReferenceColourChain.h"
#include "device/colour/ByteHsv.h"
#include "device/colour/ColorLists.h"
#include "device/colour/FrameContents.h"
#include "device/colour/FrameProcessorChain.h"

namespace luxa::device {
namespace {

using model::RgbColor;

// Every fourth channel value and the ones next to the thresholds of the chain
// (the dark cut-off at 17, the ends): about 390 000 colours.
std::vector<int> gridValues() {
    std::vector<int> values;
    for (int v = 0; v < 256; ++v) {
        if (v % 4 == 0 || v < 20 || v > 250 || v == 25 || v == 26) values.push_back(v);
    }
    return values;
}

template <class Fn>
void forEachGridColour(Fn&& fn) {
    const auto values = gridValues();
    for (int r : values) {
        for (int g : values) {
            for (int b : values) fn(RgbColor{r, g, b});
        }
    }
}

std::string describe(const RgbColor& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

TEST(ByteHsv, MatchesRgbColorAndARoundTripChangesNothing) {
    long mismatches = 0;
    forEachGridColour([&](const RgbColor& c) {
        const model::Hsv fast = bytehsv::toHsv(c);
        const model::Hsv slow = RgbColor::toHsv(c);
        const bool same = fast.hue == slow.hue && fast.saturation == slow.saturation && fast.value == slow.value &&
                          bytehsv::fromHsv(slow.hue, slow.saturation, slow.value) == c &&
                          RgbColor::fromHsv(slow.hue, slow.saturation, slow.value) == c;
        if (!same && mismatches++ < 5) ADD_FAILURE() << describe(c);
    });
    EXPECT_EQ(mismatches, 0);
    // fromHsv away from the round trip: other values and saturations.
    for (double h : {0.0, 10.0, 59.999, 60.0, 179.5, 300.0, 359.9, 360.0}) {
        for (double s : {0.0, 0.3, 0.77, 1.0}) {
            for (double v : {0.0, 0.0574, 0.325, 0.5, 1.0}) {
                EXPECT_EQ(bytehsv::fromHsv(h, s, v), RgbColor::fromHsv(h, s, v)) << h << " " << s << " " << v;
            }
        }
    }
}

TEST(ColourChainExactness, EachStageGivesTheReferenceColourOnTheGrid) {
    ColorSendRequest boost;
    ColorSendRequest plain;
    plain.saturationBoost = false;
    struct Gains {
        double r, g, b;
        const ColorSendRequest* request;
    };
    const Gains gains[] = {{0.45, 0.38, 0.25, &boost}, {1.0, 1.0, 1.0, &boost}, {2.55, 1.0, 0.0, &boost},
                           {0.45, 0.38, 0.25, &plain}};
    long mismatches = 0;
    auto check = [&](const char* stage, const RgbColor& in, const RgbColor& fast, const RgbColor& slow) {
        if (fast != slow && mismatches++ < 5) {
            ADD_FAILURE() << stage << " of " << describe(in) << ": " << describe(fast) << " != " << describe(slow);
        }
    };
    forEachGridColour([&](const RgbColor& c) {
        RgbColor fast = c;
        RgbColor slow = c;
        DarkCutoffProcessor::apply(fast);
        reference::darkCutoff(slow);
        check("cut-off", c, fast, slow);
        fast = slow = c;
        BrightnessCurveProcessor::apply(fast);
        reference::brightnessCurve(slow);
        check("curve", c, fast, slow);
        for (const Gains& g : gains) {
            fast = slow = c;
            applyGainsAndSaturation(fast, *g.request, g.r, g.g, g.b);
            reference::gainsAndSaturation(slow, *g.request, g.r, g.g, g.b);
            check("gains", c, fast, slow);
        }
    });
    EXPECT_EQ(mismatches, 0);
}

TEST(ColourChainExactness, ChannelsOutsideAByteTakeTheExactPath) {
    ColorSendRequest boost;
    for (const RgbColor c : {RgbColor{300, 12, 40}, RgbColor{-5, 200, 100}, RgbColor{256, 256, 256},
                             RgbColor{511, 3, 3}, RgbColor{20, 1000, 7}}) {
        RgbColor fast = c;
        RgbColor slow = c;
        DarkCutoffProcessor::apply(fast);
        reference::darkCutoff(slow);
        EXPECT_EQ(fast, slow) << describe(c);
        fast = slow = c;
        BrightnessCurveProcessor::apply(fast);
        reference::brightnessCurve(slow);
        EXPECT_EQ(fast, slow) << describe(c);
        fast = slow = c;
        applyGainsAndSaturation(fast, boost, 0.45, 0.38, 0.25);
        reference::gainsAndSaturation(slow, boost, 0.45, 0.38, 0.25);
        EXPECT_EQ(fast, slow) << describe(c);
    }
}

// Every product brings gains of its own: more distinct gains than the frame
// building keeps tables for, visited twice in an order that makes the tables be
// replaced, must each give the reference colours, in a whole frame and alone.
TEST(ColourChainExactness, ManyDifferentGainsEachGiveTheReferenceColours) {
    ColorSendRequest request;
    request.sides = model::SideColorSet("bar");
    request.sides->top = {RgbColor{200, 40, 90}, RgbColor{17, 250, 3}, RgbColor{128, 128, 129}, RgbColor{0, 0, 0}};
    request.sides->left = {RgbColor{255, 255, 255}, RgbColor{90, 10, 200}};
    std::vector<double> gains;
    for (int i = 0; i < 150; ++i) gains.push_back(0.01 * i + 0.003 * (i % 7));
    gains.push_back(std::numeric_limits<double>::quiet_NaN());
    gains.push_back(-0.0);
    gains.push_back(-1.5);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < gains.size(); ++i) {
            model::LightBarModel bar;
            bar.type = 1;
            bar.redGain = gains[i];
            bar.greenGain = gains[(i * 7 + pass) % gains.size()];
            bar.blueGain = gains[(i * 13 + 5) % gains.size()];
            ASSERT_EQ(lightBarFrame(bar, request), reference::lightBarFrame(bar, request)) << "gains " << i;
            for (const RgbColor& c : request.sides->top) {
                RgbColor fast = c;
                RgbColor slow = c;
                applyGainsAndSaturation(fast, request, bar.redGain, bar.greenGain, bar.blueGain);
                reference::gainsAndSaturation(slow, request, bar.redGain, bar.greenGain, bar.blueGain);
                ASSERT_EQ(fast, slow) << describe(c) << " gains " << i;
            }
        }
    }
}

// Requests of two devices over many ticks: fades (the same request for several
// ticks), sides that grow and shrink, smoothing factors from 0 to 1, channels
// outside a byte, lights-off requests in between, gains and boost switched.
// Every tick the processed colours and the frame bytes must equal the reference.
TEST(ColourChainExactness, SmoothingSequencesGiveTheReferenceFrames) {
    std::mt19937 random(2026);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto randomColour = [&] {
        if (below(40) == 0) return RgbColor{below(600) - 50, below(256), below(300)};
        if (below(5) == 0) return RgbColor{below(30), below(30), below(30)};  // near black
        return RgbColor{below(256), below(256), below(256)};
    };

    model::LightBarModel bar;
    bar.type = 1;
    bar.port = "COM1";
    model::LightBarModel mirrored = bar;
    mirrored.isLeftRightReversal = true;
    mirrored.direction = model::LightEffectDirectionEnum::leftTopVerticalReversal;

    FrameProcessorChain chain;
    reference::ColourChain expected;
    ColorSendRequest processed;
    const std::string ids[] = {"a", "b"};
    const double factors[] = {0.65, 0.0, 0.3, 1.0, 0.9};
    int compared = 0;
    for (int step = 0; step < 400; ++step) {
        for (const std::string& id : ids) {
            ColorSendRequest request;
            request.sides = model::SideColorSet(id);
            for (const Side side : kFlatSideOrder) {
                ColorList& list = sideList(*request.sides, side);
                list.resize(static_cast<std::size_t>(below(step % 50 == 0 ? 14 : 3) + (side == Side::top ? 10 : 3)));
                for (RgbColor& c : list) c = randomColour();
            }
            request.smoothing = factors[(step / 60) % 5];
            request.saturationBoost = below(7) != 0;
            request.applyGains = below(9) != 0;
            if (below(25) == 0) makePowerOffRequest(request, false);
            chain.putLatest(request);
            expected.putLatest(request);

            // Hold the request a few ticks so the fade runs toward it.
            const int ticks = 1 + below(6);
            for (int t = 0; t < ticks; ++t) {
                ASSERT_TRUE(chain.processLatestInto(id, processed));
                const auto want = expected.latestProcessed(id);
                ASSERT_TRUE(want);
                for (const Side side : kFlatSideOrder) {
                    ASSERT_EQ(sideList(*processed.sides, side), sideList(*want->sides, side))
                        << "step " << step << " tick " << t;
                }
                for (const model::LightBarModel* b : {&bar, &mirrored}) {
                    ASSERT_EQ(lightBarFrame(*b, processed), reference::lightBarFrame(*b, *want))
                        << "step " << step << " tick " << t;
                }
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 2000);
}

}  // namespace
}  // namespace luxa::device
