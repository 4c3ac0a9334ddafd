// The sync, movie and game router: which product gets which layout list, the
// music beat, brightness, the give-light rule and key-effect frames in game mode.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineFakes.h"
#include "engine/router/FrameSteps.h"
#include "engine/sampling/ScreenColorMessage.h"

namespace luxa::engine {
namespace {

using model::RgbColor;
using model::ScreenCaptureColorModeEmun;
using model::SideColorSet;

// The index is the number of the layout list within a screen message. The four colours differ, so
// one colour in a request tells which list it came from.
const RgbColor kLayoutColour[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

// One screen message: 4 x 32 colours, every colour of layout list k being
// kLayoutColour[k] (or `colour` for all of them).
std::vector<RgbColor> screenMessage(std::optional<RgbColor> colour = std::nullopt) {
    std::vector<RgbColor> colours;
    // The lists lie one after another, 32 colours each, so list k starts at 32 x k; list 2 covers
    // 64 to 95.
    for (int k = 0; k < 4; ++k) colours.insert(colours.end(), 32, colour.value_or(kLayoutColour[k]));
    return colours;
}

// Plays the screen worker and reads what reaches the fake device output. Products are added before
// or after registry(), but each test calls registry() before it delivers a message, often only for
// that effect and without using the result.
class RouterTest : public test::EngineFixture {
protected:
    void sendScreen(std::optional<RgbColor> colour = std::nullopt) {
        workers.deliver(kScreenWorkerName, encodeScreenColors(screenMessage(colour)));
    }
    // Gives the first request for the id, or null if the product got none. The pointer refers into
    // device.requests, so use it before that list is cleared or grows.
    const test::FakeDeviceOutput::Request* requestFor(const std::string& id) const {
        for (const auto& r : device.requests) {
            if (r.sides.bindProductId == id) return &r;
        }
        return nullptr;
    }
    SyncMovieGameModeController& router() { return registry().syncMovieGame(); }
};

TEST_F(RouterTest, EachProductGetsTheListOfItsOwnModeAndLayout) {
    struct Case {
        std::string port, mode;
        ScreenCaptureColorModeEmun layout;
        // List numbers follow the layouts: multiGrid 0, 16:9 1, 21:9 2 and 4:3 3.
        int expectedList;  // -1: no request
        double smoothing;
    };
    using enum ScreenCaptureColorModeEmun;
    const Case cases[] = {
        {"A", "SYNC", multiGrid, 0, 0.3},  {"B", "MOVIE", movie_21_9, 2, 0.4}, {"C", "GAME", movie_4_3, 3, 0.5},
        {"D", "SYNC", movie_16_9, 1, 0.6}, {"E", "NULL", multiGrid, -1, 0},   {"F", "COLOR", multiGrid, -1, 0},
        {"G", "MUSIC", multiGrid, -1, 0},  {"H", "WHITE", movie_4_3, -1, 0},
    };
    for (const Case& c : cases) {
        auto p = addProduct(c.port, c.mode);
        // Only the setting of the product's own mode gets the layout under test; the other two
        // stay at multiGrid. If the router read the wrong mode's setting, B, C and D would show
        // the red of list 0.
        p->modeAttribute.syncSettings.captureLayout = c.mode == "SYNC" ? c.layout : multiGrid;
        p->modeAttribute.movieSettings.captureLayout = c.mode == "MOVIE" ? c.layout : multiGrid;
        p->modeAttribute.gameSettings.captureLayout = c.mode == "GAME" ? c.layout : multiGrid;
        p->modeAttribute.syncSettings.smoothing = p->modeAttribute.movieSettings.smoothing =
            p->modeAttribute.gameSettings.smoothing = c.smoothing;
    }
    selection.selectedId = "1-F-Bar";  // the selection does not matter
    registry();
    sendScreen();
    // Eight products are listed, but only the four in SYNC, MOVIE or GAME mode are served from the
    // screen.
    ASSERT_EQ(device.requests.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port + " in " + c.mode);
        const auto* request = requestFor("1-" + c.port + "-Bar");
        if (c.expectedList < 0) {
            EXPECT_EQ(request, nullptr);
            continue;
        }
        ASSERT_NE(request, nullptr);
        EXPECT_DOUBLE_EQ(request->smoothing, c.smoothing);
        ASSERT_EQ(request->sides.top.size(), 12u);
        EXPECT_EQ(request->sides.top[0], kLayoutColour[c.expectedList]);
        EXPECT_EQ(request->sides.leftBottom.back(), kLayoutColour[c.expectedList]);
    }
    // The products are served in list order, each with its own copy of 32 colours.
    ASSERT_GE(device.built.size(), 4u);
    EXPECT_EQ(device.built[0].identity, "1-A-Bar");
    EXPECT_EQ(device.built[0].flat.size(), 32u);
}

// The screen worker colours only the layouts some product's (or the linked
// group's) screen settings name; a layout none names is left out.
TEST_F(RouterTest, TheScreenWorkerIsToldTheLayoutsTheProductsUse) {
    using enum ScreenCaptureColorModeEmun;
    auto a = addProduct("A", "SYNC");
    auto b = addProduct("B", "MOVIE");
    b->modeAttribute.movieSettings.captureLayout = movie_21_9;
    registry();
    EXPECT_TRUE(workers.postedValues[kScreenWorkerName].empty()) << "nothing before the first capture";
    sendScreen();
    // Bit k of the posted number stands for layout list k. A uses multiGrid (bit 0) and B's movie
    // setting 21:9 (bit 2), which gives 0b0101.
    EXPECT_EQ(workers.postedValues[kScreenWorkerName], (std::vector<int>{0b0101}))
        << "multiGrid and 21:9; 16:9 and 4:3 are used by no product";
    ASSERT_EQ(device.requests.size(), 2u) << "routing is unchanged";
    sendScreen();
    EXPECT_EQ(workers.postedValues[kScreenWorkerName].size(), 1u) << "told again only after a change";

    // A layout chosen on a page is coloured from the next capture on.
    selection.selectedId = a->getIdentityID();
    // A is in SYNC mode, yet its game setting counts at once: 4:3 adds bit 3 and 0b0101 becomes
    // 0b1101. The new number is posted by this call, without waiting for another screen message.
    router().setCaptureLayout("GAME", movie_4_3);
    EXPECT_EQ(workers.postedValues[kScreenWorkerName].back(), 0b1101);
    // A product that comes with a layout of its own.
    auto c = addProduct("C", "SYNC");
    c->modeAttribute.syncSettings.captureLayout = movie_16_9;
    // Adding a product posts nothing by itself in this test's expectations; the next screen
    // message brings the layouts up to date, and 16:9 adds the last missing bit, bit 1.
    sendScreen();
    EXPECT_EQ(workers.postedValues[kScreenWorkerName].back(), 0b1111);
}

TEST_F(RouterTest, LinkedSendsOnlyForTheGroupAndNothingWithoutOne) {
    auto a = addProduct("A", "SYNC");
    selection.isLinkage = true;
    registry();
    sendScreen();
    EXPECT_TRUE(device.requests.empty()) << "linked without a group";

    // While linked, the group's own mode and layout decide. The single product A stays in SYNC
    // with multiGrid, so a request for it, or one in the red of list 0, would show that the wrong
    // settings were used.
    link().modeAttribute.modeKey = "MOVIE";
    products.linkedGroup->modeAttribute.movieSettings.captureLayout = ScreenCaptureColorModeEmun::movie_21_9;
    sendScreen();
    ASSERT_EQ(device.requests.size(), 1u);
    EXPECT_EQ(device.requests[0].sides.bindProductId, "999999-linkName");
    EXPECT_EQ(device.requests[0].sides.top.size(), 12u);
    EXPECT_EQ(device.requests[0].sides.right[0], kLayoutColour[2]);
}

TEST_F(RouterTest, ShortOrMalformedScreenMessagesAreIgnored) {
    addProduct("A", "SYNC");
    registry();
    workers.deliver(kScreenWorkerName, std::vector<int>{});                    // a failed capture
    // 40 colours split evenly into four lists, but 10 per list are fewer than the 32 zones need,
    // so the message is dropped as a whole.
    workers.deliver(kScreenWorkerName, encodeScreenColors(std::vector<RgbColor>(40)));  // 10 per layout
    workers.deliver(kScreenWorkerName, std::vector<int>{1, 2});               // not colours
    workers.deliver(kScreenWorkerName, 42);
    EXPECT_TRUE(device.requests.empty());
}

// Two sources compete for a product in game mode: screen messages and the frames of its key
// effect. The test follows A from a running effect, through a frame handed to the game controller,
// to the finished effect, while B shows that other products keep their screen colours.
TEST_F(RouterTest, GameModeSwapsScreenColoursForKeyEffectFramesWhileOneRuns) {
    auto a = addProduct("A", "GAME");
    auto b = addProduct("B", "GAME");
    // Both settings would alter a screen frame. They are set so that the unchanged (200, 100, 50)
    // below proves that key frames skip these steps; half brightness alone would give (100, 50,
    // 25).
    a->modeAttribute.gameSettings.brightness = 0.5;
    a->modeAttribute.gameSettings.musicSync = true;
    effects.of(*a).keyEffect = effects.makeKey("keyA");
    registry();

    sendScreen();
    ASSERT_EQ(device.requests.size(), 1u) << "A's key effect suppresses its screen frames";
    EXPECT_EQ(device.requests[0].sides.bindProductId, "1-B-Bar");

    SideColorSet frame("1-A-Bar");
    frame.top = {RgbColor{200, 100, 50}};
    frame.right = {RgbColor{0, 0, 0}};
    device.requests.clear();
    registry().gameController().onKeyEffectFrame(frame);
    ASSERT_EQ(device.requests.size(), 1u) << "a frame reaches only its own product";
    EXPECT_EQ(device.requests[0].sides.bindProductId, "1-A-Bar");
    EXPECT_DOUBLE_EQ(device.requests[0].smoothing, 0.5);
    EXPECT_EQ(device.requests[0].sides.top[0], (RgbColor{200, 100, 50})) << "no beat, no brightness";
    EXPECT_EQ(frame.top[0], (RgbColor{200, 100, 50})) << "the effect's own lists are not changed";
    EXPECT_EQ(registry().synController().beat().counter, -1) << "key frames do not move the beat";

    // The cast has no runtime check. It is valid because keyEffect was filled by makeKey() above.
    auto* key = static_cast<KeyMouseLightEffect*>(effects.of(*a).keyEffect.get());
    key->isFinished = true;  // the stopping tick still hands its frame on
    device.requests.clear();
    registry().gameController().onKeyEffectFrame(frame);
    EXPECT_TRUE(device.requests.empty()) << "the last frame of a finished effect is dropped";
    sendScreen();
    // The finished effect is still stored in keyEffect, so the router has to test isFinished and
    // not just whether an effect is present.
    EXPECT_EQ(device.requests.size(), 2u) << "the screen colours return";
}

// The colour (200, 100, 0) has hue 30, full saturation and value 200/255. Half brightness may
// change only the value, to 100/255, and the tolerance of half a channel step allows for rounding
// to 8 bits.
TEST_F(RouterTest, BrightnessScalesTheValueOfScreenColours) {
    auto a = addProduct("A", "SYNC");
    a->modeAttribute.syncSettings.brightness = 0.5;
    registry();
    sendScreen(RgbColor{200, 100, 0});
    ASSERT_EQ(device.requests.size(), 1u);
    const model::Hsv hsv = device.requests[0].sides.top[0].toHsv();
    EXPECT_NEAR(hsv.value, 100.0 / 255.0, 0.5 / 255.0);
    EXPECT_NEAR(hsv.hue, 30.0, 1.0);
    EXPECT_NEAR(hsv.saturation, 1.0, 0.01);
}

// SYNC and MOVIE follow the video preference and GAME follows its own, so the rows also check that
// one preference does not affect the other family.
TEST_F(RouterTest, GiveLightReplacesBlackPerModeFamily) {
    struct Case {
        bool videoKey, gameKey;
        std::string mode;
        bool lit;
    };
    const Case cases[] = {
        {true, false, "SYNC", true},  {true, false, "MOVIE", true}, {true, false, "GAME", false},
        {false, true, "SYNC", false}, {false, true, "GAME", true},  {false, false, "SYNC", false},
    };
    auto a = addProduct("A", "SYNC");
    registry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + (c.videoKey ? " video" : "") + (c.gameKey ? " game" : ""));
        // The preferences and the mode are changed after registry() and must take effect with the
        // next message, so the router may not keep copies from its start.
        stores.preferences().saveIsGiveLightToVideoModeKey(c.videoKey);
        stores.preferences().saveIsGiveLightToGameModeKey(c.gameKey);
        a->modeAttribute.modeKey = c.mode;
        device.requests.clear();
        sendScreen(RgbColor{0, 0, 0});
        ASSERT_EQ(device.requests.size(), 1u);
        EXPECT_EQ(device.requests[0].sides.top[0], c.lit ? giveLightColor() : (RgbColor{0, 0, 0}));
    }
    EXPECT_NEAR(giveLightColor().toHsv().value, 0.115, 0.5 / 255.0);
    EXPECT_NEAR(giveLightColor().toHsv().hue, 0.0, 0.01);
}

TEST(FrameSteps, GiveLightTwiceChangesNothingMore) {
    SideColorSet sides("x");
    sides.top = {RgbColor{0, 0, 0}, RgbColor{10, 10, 10}, RgbColor{200, 0, 0}};
    giveLight(sides);
    // giveLight() works in place, so the result of the first pass has to be copied before the
    // second.
    const SideColorSet once = sides;
    giveLight(sides);
    EXPECT_EQ(sides.top, once.top);
    EXPECT_EQ(sides.top[0], giveLightColor());
    EXPECT_EQ(sides.top[1], giveLightColor()) << "value 0.039 is below the limit";
    EXPECT_EQ(sides.top[2], (RgbColor{200, 0, 0}));
    // The test sets only the top side. This index relies on SideColorSet already holding colours
    // on the other sides when it is constructed.
    EXPECT_EQ(sides.leftBottom[0], giveLightColor()) << "every side";
}

// A hue outside the range becomes 0 and is not wrapped: 361 wrapped to 1 would add a little green,
// and -1 wrapped to 359 a little blue. Saturation and value are clamped instead, so -0.5 gives
// grey, and 0.5 x 255 = 127.5 rounds up to 128. The last check requires a reference to the same
// colour, not a copy.
TEST(FrameSteps, SetHsvTakesOutOfRangeHuesAsZeroAndClamps) {
    RgbColor c;
    EXPECT_EQ(setHsv(c, 361, 1, 1), (RgbColor{255, 0, 0}));
    EXPECT_EQ(setHsv(c, -1, 1, 1), (RgbColor{255, 0, 0}));
    EXPECT_EQ(setHsv(c, 120, 1, 1.2), (RgbColor{0, 255, 0}));
    EXPECT_EQ(setHsv(c, 240, -0.5, 0.5), (RgbColor{128, 128, 128}));
    EXPECT_EQ(&setHsv(c, 0, 0, 0), &c);
}

// ---- the music beat ------------------------------------------------------------

TEST(MusicBeat, LevelsStartBeatsOfThreeToSixFrames) {
    struct Case {
        double level;
        int cycle;
        double intensity;
    };
    const Case cases[] = {
        {2500, 3, 1.0}, {5000, 3, 1.0}, {625, 5, 0.5},  // 3 x 0.5 = 1.5 goes up to 2
        {100, 5, 0.2},  {1, 6, 0.02},   {-30, -1, 0.0},  // a negative level counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MusicBeatState state;
        startBeatCycle(state, beatLevelFraction(c.level));
        EXPECT_EQ(state.cycle, c.cycle);
        EXPECT_NEAR(state.intensity, c.intensity, 1e-12);
        EXPECT_EQ(state.counter, c.cycle < 0 ? -1 : 0);
    }
    MusicBeatState running;
    startBeatCycle(running, 1.0);
    // The counter is moved off 0 first; otherwise an ignored level and a restarted beat would look
    // the same in the counter.
    advanceBeat(running);
    startBeatCycle(running, 0.5);
    EXPECT_EQ(running.cycle, 3) << "a running beat ignores further levels";
    EXPECT_EQ(running.counter, 1);
    startBeatCycle(running, 0.0);
    EXPECT_TRUE(running.isIdle()) << "but not a level of 0";
}

// One and a half cycles of 3 frames are 4.5, so counter 4 is still part of the beat and the next
// step ends it. The sixth call shows that advancing an idle beat leaves it idle.
TEST(MusicBeat, TheCounterEndsTheBeatAfterOneAndAHalfCycles) {
    MusicBeatState state;
    startBeatCycle(state, 1.0);  // cycle 3: frames 0 to 4, then idle
    std::vector<int> counters;
    for (int i = 0; i < 6; ++i) {
        advanceBeat(state);
        counters.push_back(state.counter);
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, -1, -1}));
    EXPECT_TRUE(state.isIdle());
}

TEST(MusicBeat, TheCurveDipsClimbsDropsAndSnapsBackAtTheBottom) {
    // A colour of value 0.5 is boosted to 0.65; then with t = 1 and a 3-frame cycle:
    struct Case {
        int counter;
        double value;
    };
    const double boosted = 0.65;
    // At counter 2 the factor is 1 + 0.7 x (2/4.5 - 1) + 0.2, about 0.81, so the value is about
    // 0.53. From counter 3 on it is 1 - 0.7 x c/3: 0.3 at 3 and about 0.067 at 4. The latter would
    // give 0.043, below a tenth of the boosted value, and so returns to 0.65.
    const Case cases[] = {
        {-1, boosted},         // no beat: the boost only
        {0, boosted * 0.5},    // the dip at the start
        {2, boosted * (1 + 0.7 * (2 / 4.5 - 1) + 0.2)},  // climbing back
        {3, boosted * 0.3},    // the drop at c = L
        {4, boosted},          // 0.65 (1 - 0.933) is below 0.065: back to full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        MusicBeatState state;
        // The state is set directly, as cycle, counter and intensity, to reach any point of the
        // curve without stepping there. For -1 the default idle state stays.
        if (c.counter >= 0) state = MusicBeatState{3, c.counter, 1.0};
        std::vector<RgbColor> colours{RgbColor::fromHsv(200, 0.4, 0.5)};
        applyBeatToList(colours, state);
        EXPECT_NEAR(colours[0].toHsv().value, c.value, 1.5 / 255.0);
        EXPECT_NEAR(colours[0].toHsv().hue, 200, 2.0);
    }
}

// A screen message must be rendered for all products with the same counter, and only then may the
// beat advance. If it advanced per product, the three would show different points of the curve and
// the beat would end after two messages instead of five.
TEST_F(RouterTest, TheBeatMovesOncePerScreenMessageWhateverTheNumberOfProducts) {
    for (const char* port : {"A", "B", "C"}) addProduct(port, "SYNC")->modeAttribute.syncSettings.musicSync = true;
    registry();
    workers.deliver(kAudioWorkerName, 2500);
    MusicBeatState& beat = registry().synController().beat();
    EXPECT_EQ(beat.cycle, 3);
    EXPECT_EQ(beat.counter, 0);

    sendScreen(RgbColor::fromHsv(200, 0.4, 0.5));
    EXPECT_EQ(beat.counter, 1);
    ASSERT_EQ(device.requests.size(), 3u);
    // All three got the same beat step (the dip at counter 0).
    for (const auto& r : device.requests) EXPECT_EQ(r.sides.top[0], device.requests[0].sides.top[0]);
    // The value belongs to counter 0 although the counter already reads 1: colours are computed
    // first, then the beat moves.
    EXPECT_NEAR(device.requests[0].sides.top[0].toHsv().value, 0.65 * 0.5, 1.5 / 255.0);

    for (int i = 0; i < 4; ++i) sendScreen();
    EXPECT_TRUE(beat.isIdle()) << "five frames for a 3-frame cycle";
    workers.deliver(kAudioWorkerName, 0);
    EXPECT_TRUE(beat.isIdle());
}

// The audio level still starts a beat, so the counter stands at 0, but with no product using music
// sync it stays there. The colours must come through exactly, without even the boost that
// applyBeatToList() gives while idle.
TEST_F(RouterTest, WithoutMusicSyncTheBeatNeitherMovesNorChangesColours) {
    addProduct("A", "SYNC");
    registry();
    workers.deliver(kAudioWorkerName, 625);
    sendScreen(RgbColor{100, 50, 25});
    EXPECT_EQ(registry().synController().beat().counter, 0);
    ASSERT_EQ(device.requests.size(), 1u);
    EXPECT_EQ(device.requests[0].sides.top[0], (RgbColor{100, 50, 25}));
}

TEST_F(RouterTest, MusicLevelsReachTheMusicEffects) {
    auto a = addProduct("A", "MUSIC");
    auto b = addProduct("B", "SYNC");
    auto musicA = effects.makeMusic("musicA");
    effects.of(*a).musicEffect = musicA;
    registry();
    workers.deliver(kAudioWorkerName, 1234);
    // Effects receive the raw level as a double, not the 0 to 1 fraction that the beat uses.
    EXPECT_DOUBLE_EQ(musicA->musicLevel, 1234.0);

    link();
    auto musicGroup = effects.makeMusic("musicGroup");
    effects.of(model::kLinkedGroupId).musicEffect = musicGroup;
    // Linking changes the receiver from this level on. The effect of A still exists and keeps
    // 1234, which shows that it is passed over and not reset.
    workers.deliver(kAudioWorkerName, 77);
    EXPECT_DOUBLE_EQ(musicGroup->musicLevel, 77.0);
    EXPECT_DOUBLE_EQ(musicA->musicLevel, 1234.0) << "linked: only the group's";
    workers.deliver(kAudioWorkerName, 1.5);  // not an integer
    EXPECT_DOUBLE_EQ(musicGroup->musicLevel, 77.0);
}

}  // namespace
}  // namespace luxa::engine
