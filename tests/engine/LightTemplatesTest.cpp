/*
 * Checks the key, music and scene light templates by writing a layout as a short string: one shade
 * letter or dot (dark) per zone, with a number for a run. The table-driven test builds a template
 * through its factory, resets it, feeds it the same red layout call after call and compares the
 * result at chosen calls. Templates keep state between calls, so the number of calls is part of an
 * expectation. The other tests cover the choice by name, the star gaps, ids without zones, extreme
 * durations and levels, short colour lists and the scaling helper.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EngineTestUtil.h"
#include "engine/templates/LightTemplates.h"

namespace luxa::engine::test {
namespace {

using model::RgbColor;

// A is the input colour; the other letters are A with a scaled value.
const Legend kShades{{{'A', {255, 0, 0}},
                      {'a', {128, 0, 0}},  // value 0.5
                      {'h', {180, 0, 0}},  // value sqrt(0.5)
                      {'k', {217, 0, 0}},  // value 0.85
                      {'t', {26, 0, 0}},   // value 0.1
                      {'b', {42, 0, 0}},   // value 0.05^0.6, the first breathing step
                      {'B', {0, 0, 255}},
                      {'u', {0, 0, 26}}}};  // B at value 0.1

// ShapesTheLayout registers kLinked32 zones under this id, so the template and the 32-colour
// layout agree. An id without an entry in FakeZones counts as having no zones, as the "gone" cases
// show.
constexpr const char* kLinkedId = "999999-linkName";

enum class Family { key, music, scene };

// The switch has no default label, so a compiler that checks enum switches can report a new Family
// without a case. The nullptr after it is reached only by a value outside the enumerators.
std::shared_ptr<LightEffectTemplate> make(Family family, const std::string& id, const std::string& name,
                                          const TemplateServices& services) {
    switch (family) {
        case Family::key: return createKeyLightTemplate(id, name, services);
        case Family::music: return createMusicLightTemplate(id, name, services);
        case Family::scene: return createSceneLightTemplate(id, name, services);
    }
    return nullptr;
}

// One checkpoint in a run of calls on the same template. The steps of a case must have rising call
// numbers: the call counter is not reset between steps, so a repeated or lower number would make
// no call and compare an empty layout.
struct Step {
    int call;  // 1-based
    const char* expected;
};

// x and elapsed go to apply() as its second and third arguments, so what x means depends on the
// family.
struct Case {
    Family family;
    const char* name;
    double x;     // duration (key), level (music), unused (scene)
    int elapsed;  // key templates only
    std::vector<Step> steps;
};

class LightTemplateSteps : public ::testing::TestWithParam<Case> {};

TEST_P(LightTemplateSteps, ShapesTheLayout) {
    const Case& c = GetParam();
    auto zones = std::make_shared<FakeZones>();
    zones->counts[kLinkedId] = kLinked32;
    auto random = std::make_shared<ScriptedRandom>();
    // The numbers are handed out in order and start again from the front when used up: 3, 4, 6, 3,
    // and so on. Each case has its own source, so one case cannot shift the draws of another.
    random->ints = {3, 4, 6};
    random->units = {0.0};
    auto tpl = make(c.family, kLinkedId, c.name, {zones, random});
    ASSERT_STREQ(tpl->templateName(), c.name);
    tpl->reset();

    const auto input = kShades.decode(runs("A32"));
    int call = 0;
    for (const Step& step : c.steps) {
        std::vector<RgbColor> out;
        // Makes the calls between two checkpoints as well, because moving templates advance on
        // each call. Only the layout of the last call is kept for the comparison.
        while (call < step.call) {
            ++call;
            // The input colour is blue while the layout is red, so the result shows which of the
            // two a template took. SilentFirstColorMusicTemplate gives 'u' (dim blue) at level 0
            // and 'a' (half red) at 0.5.
            tpl->inputColors = kShades.decode("B");
            out = tpl->apply(input, c.x, c.elapsed);
        }
        // A colour that has no letter in kShades is written as '?', so a "?32" row checks only
        // that the shade is neither dark nor one of the listed ones.
        EXPECT_EQ(kShades.encode(out), runs(step.expected)) << c.name << " call " << step.call;
    }
}

// The loop rows can be checked by hand: one and a half rounds of 32 zones are 48 zones, so the
// peak at index 2 ends at (2 + 48) mod 32 = 18, and at 625 ms it has moved 30 zones to index 0.
// For AscendSegmentKeyMouseTemplate at 300 of 600 ms, 3 of 6, 6 of 12 and 3 of 6 zones are lit
// between the two fixed groups of 4. The second window of TwoSideCenterExtendKeyTemplate is cut
// off at index 31, so it shows 6 zones where the first shows 7.
INSTANTIATE_TEST_SUITE_P(
    Key, LightTemplateSteps,
    ::testing::Values(
        // Fades in over the whole duration (1000 ms), then stays full.
        Case{Family::key, "BreatheLightKeyTemplate", 1000, 0, {{1, ".32"}}},
        Case{Family::key, "BreatheLightKeyTemplate", 1000, 500, {{1, "a32"}}},
        Case{Family::key, "BreatheLightKeyTemplate", 1000, 5000, {{1, "A32"}}},
        // Right, top and left fill within 600 ms; the bottom parts stay lit.
        Case{Family::key, "AscendSegmentKeyMouseTemplate", 1000, 0, {{1, "A4.24A4"}}},
        Case{Family::key, "AscendSegmentKeyMouseTemplate", 1000, 300, {{1, "A7.3A6.6A3.3A4"}}},
        Case{Family::key, "AscendSegmentKeyMouseTemplate", 1000, 600, {{1, "A32"}}},
        // Peaks with a two-zone tail, one and a half rounds over the duration.
        Case{Family::key, "OneLoopLightKeyTemplate", 1000, 0, {{1, ".hA.29"}}},
        Case{Family::key, "OneLoopLightKeyTemplate", 1000, 625, {{1, "A.29A2"}}},
        Case{Family::key, "OneLoopLightKeyTemplate", 1000, 1000, {{1, ".17hA.13"}}},
        Case{Family::key, "TwoLoopLightKeyTemplate", 1000, 0, {{1, ".hA.14hA.13"}}},
        // Thirds flashing in three phases within 600 ms.
        Case{Family::key, "StartFlashKeyMouseTemplate", 1000, 300, {{1, "A4.2A2.6A4.4A2.4A4"}}},
        Case{Family::key, "StartFlashKeyMouseTemplate", 1000, 450, {{1, "A6.2A6.4A4.2A8"}}},
        Case{Family::key, "StartFlashKeyMouseTemplate", 1000, 600, {{1, "A4.2A4.8A6.2A6"}}},
        // Two windows around zones 11 and 29 open, stay open, close part-way.
        Case{Family::key, "TwoSideCenterExtendKeyTemplate", 1000, 0, {{1, ".32"}}},
        Case{Family::key, "TwoSideCenterExtendKeyTemplate", 1000, 100, {{1, ".8A7.11A6"}}},
        Case{Family::key, "TwoSideCenterExtendKeyTemplate", 1000, 400, {{1, "A32"}}},
        Case{Family::key, "TwoSideCenterExtendKeyTemplate", 1000, 1000, {{1, ".5A13.5A9"}}},
        Case{Family::key, "EmptyGameTemplate", 1000, 0, {{1, "A32"}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // googletest needs unique names made of letters, digits and underscores. Template names
        // repeat across rows, so the index keeps them apart.
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

// For the moving window, call n has made n - 1 moves: call 7 in silence is 6/6 = 1 zone on, and
// call 175 is 174/6 = 29 zones on, so the window covers 29, 30, 31 and wraps to 0. The two growing
// templates keep a minimum of two lit zones at level 0. SilentLightOffMusicTemplate is dark at
// 0.09 but already lit at exactly 0.1.
INSTANTIATE_TEST_SUITE_P(
    Music, LightTemplateSteps,
    ::testing::Values(
        Case{Family::music, "TwoSidesUpAudioTemplate", 0.0, 0, {{1, "A.30A"}}},
        Case{Family::music, "TwoSidesUpAudioTemplate", 0.5, 0, {{1, "A8.16A8"}}},
        Case{Family::music, "TwoSidesUpAudioTemplate", 1.0, 0, {{1, "A32"}}},
        Case{Family::music, "CenterToTwoSidesAudioTemplate", 0.0, 0, {{1, ".15A2.15"}}},
        Case{Family::music, "CenterToTwoSidesAudioTemplate", 1.0, 0, {{1, "A32"}}},
        // A window of 4 zones moving 1/6 zone per call in silence, about 2 at full level.
        Case{Family::music, "EnterTheCornerMusicTemplate", 0.0, 0,
             {{1, "A4.28"}, {7, ".A4.27"}, {175, "A.28A3"}}},
        Case{Family::music, "EnterTheCornerMusicTemplate", 1.0, 0, {{1, "A4.28"}, {2, "..A4.26"}}},
        // Loud levels flicker by the drawn number (scripted 0: -0.25).
        Case{Family::music, "BreatheMusicTemplate", 0.0, 0, {{1, "t32"}}},
        Case{Family::music, "BreatheMusicTemplate", 1.0, 0, {{1, "k32"}}},
        Case{Family::music, "SilentLightOffMusicTemplate", 0.09, 0, {{1, ".32"}}},
        Case{Family::music, "SilentLightOffMusicTemplate", 0.1, 0, {{1, "t32"}}},
        Case{Family::music, "SilentLightOffMusicTemplate", 1.0, 0, {{1, "A32"}}},
        Case{Family::music, "SilentFirstColorMusicTemplate", 0.0, 0, {{1, "u32"}}},
        Case{Family::music, "SilentFirstColorMusicTemplate", 0.5, 0, {{1, "a32"}}},
        Case{Family::music, "EmptyMusicTemplate", 0.0, 0, {{1, "A32"}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

// The marquee starts at index n - 1 in call n, so call 25 covers 24 to 31 and wraps to 0. For the
// stars, the rule in the RandomGapIndices test takes seven draws for 32 zones: 3, 8, 15, 19, 24,
// 31 and then the total. The second set therefore begins with the eighth draw, which is 4, and
// this is why the row for call 30 starts with ".4A".
INSTANTIATE_TEST_SUITE_P(
    Scene, LightTemplateSteps,
    ::testing::Values(
        // Nine lit zones, once round in 32 calls.
        Case{Family::scene, "MarqueeSceneTemplate", -1, 0,
             {{1, "A9.23"}, {2, ".A9.22"}, {25, "A.23A8"}, {33, "A9.23"}}},
        // One breath in 40 calls.
        Case{Family::scene, "BreatheLightSceneTemplate", -1, 0,
             {{1, "b32"}, {20, "A32"}, {21, "?32"}, {40, ".32"}, {41, "b32"}}},
        // Stars (gaps scripted 3, 4, 6, ...) breathe over 20 calls; a new set at each dark point.
        Case{Family::scene, "NorthStarSceneTemplate", -1, 0,
             {{10, ".3A.4A.6A.3A.4A.6A"}, {20, ".32"}, {30, ".4A.6A.3A.4A.6A.3A"}}},
        Case{Family::scene, "TwoSidesUpTemplate", -1, 0,
             {{1, "A2.28A2"}, {18, "A32"}, {20, "A.30A"}}},
        Case{Family::scene, "EmptySceneTemplate", -1, 0, {{1, "A32"}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

TEST(LightTemplateFactories, PickByStoredNameAndFallBackToTheNoOpMember) {
    auto zones = std::make_shared<FakeZones>();
    // There is no random source here: building each listed template and applying it to an empty
    // list must work without one.
    const TemplateServices services{zones, nullptr};
    struct Row {
        Family family;
        std::vector<const char*> names;
        const char* fallback;
    };
    const std::vector<Row> rows = {
        {Family::key,
         {"EmptyGameTemplate", "BreatheLightKeyTemplate", "TwoSideCenterExtendKeyTemplate", "OneLoopLightKeyTemplate",
          "TwoLoopLightKeyTemplate", "StartFlashKeyMouseTemplate", "AscendSegmentKeyMouseTemplate"},
         "EmptyGameTemplate"},
        {Family::music,
         {"EmptyMusicTemplate", "TwoSidesUpAudioTemplate", "CenterToTwoSidesAudioTemplate",
          "EnterTheCornerMusicTemplate", "BreatheMusicTemplate", "SilentLightOffMusicTemplate",
          "SilentFirstColorMusicTemplate"},
         "EmptyMusicTemplate"},
        {Family::scene,
         {"EmptySceneTemplate", "MarqueeSceneTemplate", "BreatheLightSceneTemplate", "NorthStarSceneTemplate",
          "TwoSidesUpTemplate"},
         "EmptySceneTemplate"},
    };
    for (const Row& row : rows) {
        for (const char* name : row.names) {
            auto tpl = make(row.family, "dev", name, services);
            EXPECT_STREQ(tpl->templateName(), name);
            EXPECT_EQ(tpl->bindProductId, "dev");
            EXPECT_EQ(tpl->apply({}, 0.5, 100), std::vector<RgbColor>{}) << name;  // empty stays empty
        }
        // Names of other families, the records' default and unknown names.
        for (const char* other : {"DefaultTemplateName", "", "SymmetryColorTemplate", "TwoSidesUpAudioTemplateX"}) {
            // The last name is a valid music name with one letter added, so a lookup by prefix
            // would fail here.
            EXPECT_STREQ(make(row.family, "dev", other, services)->templateName(), row.fallback) << other;
        }
    }
    // These names exist, but in another family. A factory knows only its own members and must not
    // hand out a template whose apply() arguments mean something else.
    EXPECT_STREQ(make(Family::key, "dev", "MarqueeSceneTemplate", services)->templateName(), "EmptyGameTemplate");
    EXPECT_STREQ(make(Family::scene, "dev", "BreatheMusicTemplate", services)->templateName(), "EmptySceneTemplate");
}

// The first index is the first draw, and each later one is the previous index + 1 + the next draw,
// so the draw is the number of dark zones in between. An index past the total becomes the total
// and ends the list: with draws of 3 and a total of 10 the steps are 3, 7, then 11 cut to 10. A
// negative total gives an empty list.
TEST(RandomGapIndices, EndsWithTheTotal) {
    struct Row {
        std::vector<int> draws;
        int total;
        std::vector<int> expected;
    };
    const std::vector<Row> rows = {
        {{3}, 10, {3, 7, 10}},
        {{6}, 10, {6, 10}},
        {{3, 6}, 32, {3, 10, 14, 21, 25, 32}},
        {{5}, 0, {0}},
        {{5}, -1, {}},
    };
    for (const Row& row : rows) {
        ScriptedRandom random;
        random.ints = row.draws;
        EXPECT_EQ(randomGapIndices(row.total, random), row.expected) << row.total;
    }
}

TEST(LightTemplateEdges, ZeroZonesAndZeroPhasesGiveDefinedColours) {
    auto zones = std::make_shared<FakeZones>();
    zones->counts["dev"] = kLinked32;
    const TemplateServices services{zones, std::make_shared<ScriptedRandom>()};
    const auto three = kShades.decode("AAA");

    // No zones: the peaks cannot be placed, so nothing is lit (no modulo by zero).
    for (const char* name : {"OneLoopLightKeyTemplate", "TwoLoopLightKeyTemplate"}) {
        // The list keeps its three entries and they turn dark; it is not emptied.
        EXPECT_EQ(kShades.encode(make(Family::key, "gone", name, services)->apply(three, 800, 100)), "...") << name;
    }
    // Every other member takes an id without zones without failing.
    for (const char* name : {"BreatheLightKeyTemplate", "StartFlashKeyMouseTemplate", "TwoSideCenterExtendKeyTemplate",
                             "AscendSegmentKeyMouseTemplate"}) {
        // Only the absence of an exception is required here; the colours for an id without zones
        // are left open.
        EXPECT_NO_THROW(make(Family::key, "gone", name, services)->apply(three, 800, 100)) << name;
    }
    for (const char* name : {"TwoSidesUpAudioTemplate", "CenterToTwoSidesAudioTemplate", "EnterTheCornerMusicTemplate",
                             "BreatheMusicTemplate", "SilentLightOffMusicTemplate", "SilentFirstColorMusicTemplate"}) {
        EXPECT_NO_THROW(make(Family::music, "gone", name, services)->apply(three, 0.5, 0)) << name;
    }
    for (const char* name : {"MarqueeSceneTemplate", "BreatheLightSceneTemplate", "NorthStarSceneTemplate",
                             "TwoSidesUpTemplate"}) {
        auto tpl = make(Family::scene, "gone", name, services);
        // Repeated calls on one template matter because scene templates count their calls, so a
        // fault may appear only after the first step.
        for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(tpl->apply(three, -1, 0)) << name;
    }

    // A duration too short to split counts as a finished phase.
    const auto full = kShades.decode(runs("A32"));
    // The same elapsed time of 0 gives a dark layout when the duration is 1000, so a zero duration
    // must not be treated as the start of the fade.
    EXPECT_EQ(kShades.encode(make(Family::key, "dev", "BreatheLightKeyTemplate", services)->apply(full, 0, 0)),
              runs("A32"));
    EXPECT_EQ(kShades.encode(make(Family::key, "dev", "TwoSideCenterExtendKeyTemplate", services)->apply(full, 2, 0)),
              runs("A32"));
    EXPECT_EQ(kShades.encode(make(Family::key, "dev", "StartFlashKeyMouseTemplate", services)->apply(full, 1, 0)),
              runs("A4.2A4.8A6.2A6"));

    // Levels outside 0..1 (or NaN) count as the nearest bound, never as NaN colours.
    EXPECT_EQ(kShades.encode(make(Family::music, "dev", "TwoSidesUpAudioTemplate", services)->apply(full, -2.0, 0)),
              runs("A.30A"));
    // NaN compares false with both bounds, so a plain clamp would let it through. The expected
    // shade is the one for level 0.
    EXPECT_EQ(kShades.encode(make(Family::music, "dev", "BreatheMusicTemplate", services)
                                 ->apply(full, std::numeric_limits<double>::quiet_NaN(), 0)),
              runs("t32"));
}

TEST(LightTemplateEdges, TooFewColoursFailTheCallWhereZonesAreNeeded) {
    auto zones = std::make_shared<FakeZones>();
    zones->counts["dev"] = kLinked32;
    const TemplateServices services{zones, nullptr};
    // These are 27 colours, one fewer than the 28 that AscendSegmentKeyMouseTemplate accepts
    // below.
    const auto short28 = kShades.decode(runs("A27"));
    EXPECT_THROW(make(Family::key, "dev", "AscendSegmentKeyMouseTemplate", services)->apply(short28, 1000, 0),
                 TemplateError);
    EXPECT_NO_THROW(make(Family::key, "dev", "AscendSegmentKeyMouseTemplate", services)
                        ->apply(kShades.decode(runs("A28")), 1000, 0));
    EXPECT_THROW(make(Family::music, "dev", "SilentLightOffMusicTemplate", services)->apply(short28, 0.5, 0),
                 TemplateError);
    auto firstColour = make(Family::music, "dev", "SilentFirstColorMusicTemplate", services);
    EXPECT_THROW(firstColour->apply(kShades.decode(runs("A32")), 0.0, 0), TemplateError);  // no input colour

    // The others skip what lies beyond the list; StartFlash moves a last index back by one.
    const auto six = kShades.decode("AAAAAA");
    // With 32 zones, indices 4 and 5 are dark at 300 ms. In a list of six, 5 is the last index and
    // moves back to 4, so index 4 alone goes dark and the last colour stays lit.
    EXPECT_EQ(kShades.encode(make(Family::key, "dev", "StartFlashKeyMouseTemplate", services)->apply(six, 1000, 300)),
              "AAAA.A");
}

TEST(LightTemplateEdges, RestartedBreathingTurnsRoundAtTheDarkEnd) {
    // A running scene effect that starts again zeroes its light template's counter
    // while the breath may be falling; the next steps must still be plain colours.
    auto zones = std::make_shared<FakeZones>();
    zones->counts["dev"] = kLinked32;
    auto random = std::make_shared<ScriptedRandom>();
    random->ints = {3};
    const auto full = kShades.decode(runs("A32"));
    for (const char* name : {"BreatheLightSceneTemplate", "NorthStarSceneTemplate"}) {
        auto tpl = make(Family::scene, "dev", name, {zones, random});
        // The rise takes half a breath: 10 of 20 calls for the stars, 20 of 40 for the other.
        // Three more calls put both on the way down.
        const int rise = std::string(name) == "NorthStarSceneTemplate" ? 10 : 20;
        for (int i = 0; i < rise + 3; ++i) tpl->apply(full, -1, 0);  // now falling
        tpl->counter = 0;
        // If the template went on falling from 0, the counter would leave its range. It must
        // instead give one dark step, stay at 0 and change direction, so that the next call
        // reaches 1.
        EXPECT_EQ(kShades.encode(tpl->apply(full, -1, 0)), runs(".32")) << name;
        EXPECT_EQ(tpl->counter, 0) << name;
        tpl->apply(full, -1, 0);
        EXPECT_EQ(tpl->counter, 1) << name << " rises again";
    }
}

// A factor above 1 counts as 1, so a colour is never brightened. Scaling by 0.5 halves each
// channel and so keeps their ratio, and NaN gives the default colour.
TEST(ScaleValue, KeepsHueAndClampsTheFactor) {
    RgbColor c{200, 100, 0};
    EXPECT_EQ(scaleValue(c, 2.0), (RgbColor{200, 100, 0}));
    RgbColor d{200, 100, 0};
    EXPECT_EQ(scaleValue(d, 0.5), (RgbColor{100, 50, 0}));
    RgbColor e{200, 100, 0};
    EXPECT_EQ(scaleValue(e, std::numeric_limits<double>::quiet_NaN()), RgbColor{});
}

}  // namespace
}  // namespace luxa::engine::test
