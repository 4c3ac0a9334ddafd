/*
 * Drives the colour templates through the factory and compares their output, one letter per zone,
 * with short run-length texts. The main table pairs a template name, zone counts, input colours
 * and an optional level with the calls whose output matters; one parameterised test plays each row
 * on a fresh template. Zones and random draws come from fakes, so each layout is repeatable. The
 * tests after the table cover the factory's fallback, failing steps, zones that vanish during a
 * run, levels outside the range, and the difference between reset() and init().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineTestUtil.h"
#include "engine/templates/ColorTemplates.h"

namespace luxa::engine::test {
namespace {

using model::RgbColor;

// The letters used for input and for expected output. 'm' is the midpoint of the red to blue
// gradient: after 20 of 40 steps each channel is at 127.5, which is cut to 127, so the entry must
// match that rounding exactly.
const Legend kPalette{{{'A', {255, 0, 0}},
                       {'B', {0, 0, 255}},
                       {'C', {0, 255, 0}},
                       {'D', {255, 255, 0}},
                       {'E', {0, 255, 255}},
                       {'m', {127, 0, 127}}}};

// NaN marks a row that uses nextColors(). It never compares equal to itself, so the test has to
// ask std::isnan() and not compare with ==.
constexpr double kNoLevel = std::numeric_limits<double>::quiet_NaN();

struct Step {
    // Call numbers within a row must rise strictly. The output is fetched while catching up to
    // this number, so a repeated or smaller number would compare an empty list.
    int call;              // 1-based
    const char* expected;  // run-length text of the output
};

struct Case {
    const char* name;
    ZoneCounts counts;
    const char* colours;  // input colours as letters
    double level;         // kNoLevel: nextColors(), else nextColorsForLevel(level)
    std::vector<Step> steps;
};

class ColorTemplateSteps : public ::testing::TestWithParam<Case> {};

TEST_P(ColorTemplateSteps, LaysOutTheColoursStepByStep) {
    const Case& c = GetParam();
    auto zones = std::make_shared<FakeZones>();
    zones->counts["dev"] = c.counts;
    auto random = std::make_shared<ScriptedRandom>();
    // Draws are scripted as colour indices, which makes the random template's groups predictable.
    // With 32 zones in groups of three there are eleven groups, the last of two zones; the
    // eleventh draw gives B, so the new layout at call 21 begins with C.
    random->ints = {0, 1, 2};
    auto tpl = createColorTemplate("dev", c.name, {zones, random});
    ASSERT_STREQ(tpl->templateName(), c.name);
    tpl->init();

    int call = 0;
    for (const Step& step : c.steps) {
        std::vector<RgbColor> out;
        // Plays the calls between two listed steps as well, because the templates carry counters
        // from call to call. For steps 1 and 40 the second round makes 39 calls and keeps the
        // output of the last one.
        while (call < step.call) {
            ++call;
            tpl->inputColors = kPalette.decode(c.colours);  // fresh copies, as the effect gives them
            out = std::isnan(c.level) ? tpl->nextColors() : tpl->nextColorsForLevel(c.level);
        }
        EXPECT_EQ(kPalette.encode(out), runs(step.expected)) << c.name << " call " << step.call;
    }
}

// Totals that do not divide evenly: 30 zones under four colours give 7, 8, 8 and 7. With 31 zones
// each half of the two-sided layout has 16 entries, 32 in all. Eight and three zones are too few
// to show five colours in full.
constexpr ZoneCounts k30{4, 6, 10, 6, 4};
constexpr ZoneCounts k31{4, 6, 11, 6, 4};
constexpr ZoneCounts k8{2, 2, 2, 1, 1};
constexpr ZoneCounts k3{1, 1, 1, 0, 0};

// In the symmetric rows the mirrored outer blocks and the middle must add up to the zone total:
// for ABC on 32 zones, 2 x (6 + 6) + 8. The numbers chosen sit on both sides of a change, such as
// calls 40 and 41 or 20 and 21, so a counter that is off by one fails. The row with k3 shows the
// first call already moving: ABC is laid out and comes back as BCA.
INSTANTIATE_TEST_SUITE_P(
    Templates, ColorTemplateSteps,
    ::testing::Values(
        // Mirror image around the middle; the last colour fills the middle gap.
        Case{"SymmetryColorTemplate", kLinked32, "ABC", kNoLevel, {{1, "A6B6C8B6A6"}, {2, "A6B6C8B6A6"}}},
        Case{"SymmetryColorTemplate", kLinked32, "AB", 1.0, {{1, "A8B16A8"}}},
        Case{"SymmetryColorTemplate", kLinked32, "A", kNoLevel, {{1, "A32"}}},
        Case{"SymmetryColorTemplate", k8, "ABCDE", kNoLevel, {{1, "ABCDDCBA"}}},
        // Colours split evenly; an odd middle colour sits in the middle.
        Case{"AllOneStaticColorTemplate", kLinked32, "AB", kNoLevel, {{1, "A16B16"}}},
        Case{"AllOneStaticColorTemplate", kLinked32, "ABC", kNoLevel, {{1, "A10B11C11"}}},
        Case{"AllOneStaticColorTemplate", kLinked32, "ABCDE", 0.5, {{1, "A6B6C7D7E6"}}},
        Case{"AllOneStaticColorTemplate", k30, "ABCD", kNoLevel, {{1, "A7B8C8D7"}}},
        // One colour for 40 calls in a scene; at full level a change every second call.
        Case{"AllOneDynamicColorTemplate", kLinked32, "AB", kNoLevel, {{1, "A32"}, {40, "A32"}, {41, "B32"}, {81, "A32"}}},
        Case{"AllOneDynamicColorTemplate", kLinked32, "AB", 1.0, {{1, "A32"}, {2, "A32"}, {3, "B32"}, {5, "A32"}}},
        Case{"AllOneDynamicColorTemplate", kLinked32, "AB", 0.0, {{1, "A32"}, {2, "B32"}, {9, "B32"}}},
        // Blocks rotating toward index 0: every fourth call, every call when loud, once in silence.
        Case{"AllOneStaticColorFlowTemplate", kLinked32, "AB", kNoLevel,
             {{1, "A16B16"}, {3, "A16B16"}, {4, "A15B16A"}, {7, "A15B16A"}, {8, "A14B16A2"}}},
        Case{"AllOneStaticColorFlowTemplate", kLinked32, "AB", 1.0, {{1, "A15B16A"}, {2, "A14B16A2"}}},
        Case{"AllOneStaticColorFlowTemplate", kLinked32, "AB", 0.0, {{1, "A15B16A"}, {5, "A15B16A"}}},
        Case{"AllOneStaticColorFlowTemplate", k3, "ABCDE", kNoLevel, {{1, "BCA"}}},
        // Each half ceil(N / 2) long: an odd total gives one entry more.
        Case{"TwoSideDynamicColorTemplate", k31, "AB", kNoLevel, {{1, "A16B16"}, {20, "A16B16"}, {21, "B16A16"}}},
        Case{"TwoSideDynamicColorTemplate", kLinked32, "ABC", 1.0, {{1, "A16B16"}, {3, "B16C16"}}},
        Case{"TwoSideDynamicColorTemplate", kLinked32, "", kNoLevel, {{1, ""}}},
        // Red to blue over 40 calls.
        Case{"GradientTransitionColorTemplate", kLinked32, "AB", kNoLevel,
             {{1, "A32"}, {21, "m32"}, {41, "B32"}, {81, "A32"}}},
        Case{"GradientTransitionColorTemplate", kLinked32, "AB", 1.0, {{1, "A32"}, {5, "B32"}}},
        // Groups of three in drawn colours (draws scripted 0, 1, 2, ...).
        Case{"RandomDynamicIndexColorTemplate", kLinked32, "ABC", kNoLevel,
             {{1, "A3B3C3A3B3C3A3B3C3A3B2"}, {20, "A3B3C3A3B3C3A3B3C3A3B2"}, {21, "C3A3B3C3A3B3C3A3B3C3A2"}}},
        Case{"RandomDynamicIndexColorTemplate", kLinked32, "ABC", 1.0,
             {{1, "A3B3C3A3B3C3A3B3C3A3B2"}, {2, "A3B3C3A3B3C3A3B3C3A3B2"}, {3, "C3A3B3C3A3B3C3A3B3C3A2"}}},
        // A ball enters every N calls and rolls to the last-but-one zone; the first is colour 2.
        Case{"RollingBallColorTemplate", kLinked32, "ABC", kNoLevel,
             {{1, "C.31"}, {2, ".C.30"}, {31, ".30C."}, {32, ".32"}, {33, "A.31"}}},
        Case{"RollingBallColorTemplate", kLinked32, "A", kNoLevel, {{1, "A.31"}}},
        Case{"RollingBallColorTemplate", kLinked32, "ABC", 1.0, {{1, "C.31"}, {2, ".C.30"}, {7, "A.5C.25"}}},
        // Blocks flowing in from the start; the last zone stays dark.
        Case{"AllOneDynamicColorFlowTemplate", kLinked32, "ABC", kNoLevel,
             {{1, "CA30."}, {2, "C2A29."}, {31, "C31."}, {33, "AC30."}}},
        Case{"AllOneDynamicColorFlowTemplate", kLinked32, "AB", kNoLevel, {{1, "A31."}}},
        Case{"AllOneDynamicColorFlowTemplate", kLinked32, "ABC", 1.0, {{1, "CA30."}, {2, "C2A29."}, {3, "AC2A28."}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // The index keeps the names unique, since the same template appears in several rows and
        // GoogleTest rejects duplicate parameter names.
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

TEST(ColorTemplateFactory, PicksByStoredNameAndFallsBackToSymmetry) {
    auto zones = std::make_shared<FakeZones>();
    for (const char* name :
         {"SymmetryColorTemplate", "AllOneStaticColorTemplate", "AllOneDynamicColorTemplate",
          "AllOneStaticColorFlowTemplate", "TwoSideDynamicColorTemplate", "GradientTransitionColorTemplate",
          "RandomDynamicIndexColorTemplate", "RollingBallColorTemplate", "AllOneDynamicColorFlowTemplate"}) {
        // No random source is needed to create any of the nine, including the template that draws
        // its colours.
        auto tpl = createColorTemplate("dev", name, {zones, nullptr});
        EXPECT_STREQ(tpl->templateName(), name);
        EXPECT_EQ(tpl->bindProductId, "dev");
    }
    // Names are matched exactly: a lower-case first letter is as unknown as an empty name, and
    // both give the symmetric template.
    for (const char* name : {"DefaultTemplateName", "", "symmetryColorTemplate", "EmptyMusicTemplate"}) {
        EXPECT_STREQ(createColorTemplate("dev", name, {zones, nullptr})->templateName(), "SymmetryColorTemplate")
            << name;
    }
}

TEST(ColorTemplateFailures, MissingColoursFailTheStepAndNoZonesGiveEmptyLists) {
    auto zones = std::make_shared<FakeZones>();
    zones->counts["dev"] = kLinked32;
    const TemplateServices services{zones, std::make_shared<ScriptedRandom>()};

    // One colour for the static split, or none at all, fails the step.
    auto split = createColorTemplate("dev", "AllOneStaticColorTemplate", services);
    split->inputColors = kPalette.decode("A");
    EXPECT_THROW(split->nextColors(), TemplateError);
    // The two-sided template is left out because it answers an empty colour list with an empty
    // layout instead of an exception, as its row in the table shows.
    for (const char* name : {"SymmetryColorTemplate", "AllOneDynamicColorTemplate", "AllOneStaticColorFlowTemplate",
                             "GradientTransitionColorTemplate", "RandomDynamicIndexColorTemplate",
                             "RollingBallColorTemplate", "AllOneDynamicColorFlowTemplate"}) {
        auto tpl = createColorTemplate("dev", name, services);
        EXPECT_THROW(tpl->nextColors(), TemplateError) << name;
        EXPECT_THROW(tpl->nextColorsForLevel(0.5), TemplateError) << name;
    }

    // An identity without zones: empty layouts, except the two that cannot build theirs.
    for (const char* name : {"SymmetryColorTemplate", "AllOneStaticColorTemplate", "AllOneDynamicColorTemplate",
                             "AllOneStaticColorFlowTemplate", "TwoSideDynamicColorTemplate",
                             "GradientTransitionColorTemplate", "RandomDynamicIndexColorTemplate"}) {
        // "gone" has no entry in the fake zones. Two colours are set, enough for the static split,
        // so the empty result comes from the zones and not from the colours.
        auto tpl = createColorTemplate("gone", name, services);
        tpl->inputColors = kPalette.decode("AB");
        EXPECT_TRUE(tpl->nextColors().empty()) << name;
        EXPECT_TRUE(tpl->nextColorsForLevel(1.0).empty()) << name;
    }
    for (const char* name : {"RollingBallColorTemplate", "AllOneDynamicColorFlowTemplate"}) {
        auto tpl = createColorTemplate("gone", name, services);
        tpl->inputColors = kPalette.decode("AB");
        EXPECT_THROW(tpl->nextColors(), TemplateError) << name;
    }
}

// Zone counts are needed to build the layout but not to move it. With the counter held at 0 every
// later call is the start of a period, so after the second call a new ball enters each time, in
// the colour order C, A, B.
TEST(ColorTemplateFailures, BuiltLayoutsKeepMovingWhenTheZonesDisappear) {
    auto zones = std::make_shared<FakeZones>();
    zones->counts["dev"] = k8;
    auto tpl = createColorTemplate("dev", "RollingBallColorTemplate", {zones, nullptr});
    tpl->inputColors = kPalette.decode("ABC");
    EXPECT_EQ(kPalette.encode(tpl->nextColors()), "C.......");
    zones->counts.erase("dev");  // unplugged: period 0, the counter stays at 0
    EXPECT_EQ(kPalette.encode(tpl->nextColors()), ".C......");
    EXPECT_EQ(kPalette.encode(tpl->nextColors()), "A.C.....");
    EXPECT_EQ(kPalette.encode(tpl->nextColors()), "BA.C....");
}

// A negative level and NaN must both act like level 0: the first call shows A, the second moves on
// to B, and B then stays. Each value gets a new template, so the counter of the first cannot
// influence the second.
TEST(ColorTemplateLevels, OutOfRangeLevelsAreTakenAsTheNearestBound) {
    auto zones = std::make_shared<FakeZones>();
    zones->counts["dev"] = kLinked32;
    for (double bad : {-3.0, std::numeric_limits<double>::quiet_NaN()}) {
        auto tpl = createColorTemplate("dev", "AllOneDynamicColorTemplate", {zones, nullptr});
        tpl->inputColors = kPalette.decode("AB");
        EXPECT_EQ(kPalette.encode(tpl->nextColorsForLevel(bad)), runs("A32"));
        EXPECT_EQ(kPalette.encode(tpl->nextColorsForLevel(bad)), runs("B32"));  // silence: the colour stays
        EXPECT_EQ(kPalette.encode(tpl->nextColorsForLevel(bad)), runs("B32"));
    }
}

// reset() puts the counter at 0 and the period at 20 but leaves the built layout in outputColors.
// init() empties that too, and so the next call builds again and gives the same output as a first
// call.
TEST(ColorTemplateReset, ResetRewindsTheStepsButInitAlsoDropsTheLayout) {
    auto zones = std::make_shared<FakeZones>();
    zones->counts["dev"] = kLinked32;
    auto tpl = createColorTemplate("dev", "AllOneDynamicColorFlowTemplate", {zones, nullptr});
    tpl->inputColors = kPalette.decode("ABC");
    // Forty calls go past call 33, where the next colour enters, so the layout has clearly left
    // its initial state before the rewind.
    for (int i = 0; i < 40; ++i) tpl->nextColors();
    tpl->reset();
    EXPECT_EQ(tpl->counter, 0);
    EXPECT_EQ(tpl->period, 20);
    EXPECT_FALSE(tpl->outputColors.empty());
    tpl->init();
    EXPECT_TRUE(tpl->outputColors.empty());
    EXPECT_EQ(kPalette.encode(tpl->nextColors()), runs("CA30."));
}

}  // namespace
}  // namespace luxa::engine::test
