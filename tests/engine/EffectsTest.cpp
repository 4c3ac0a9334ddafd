/*
 * Runs the timed key, music and scene effects on a fake clock and checks which frames reach a
 * recording listener, and when. On each tick the colour template supplies colours, the light
 * template shapes them, the output cuts them into sides and the listener receives the frame. The
 * first tests handle single effects: timing, refused starts, restarts, stops and failing ticks. A
 * second group works on a product list, where effects sit in a table by identity and are applied,
 * cloned, stopped and resumed. The last test uses the real colour output and follows a frame to
 * the device thread's request.
 */
#include <gtest/gtest.h>

#include <variant>

#include "EngineFakes.h"
#include "EngineTestUtil.h"
#include "FakeScheduler.h"
#include "device/DeviceFindStatus.h"
#include "device/colour/ColorOutput.h"
#include "engine/effects/BaseEffect.h"
#include "engine/effects/EffectControl.h"

namespace luxa::engine::test {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;
using model::RgbColor;
using model::SideColorSet;

constexpr RgbColor kRed{255, 0, 0};
constexpr RgbColor kBlue{0, 0, 255};

// Cuts frames by the lengths without sampling and records what is sent.
class FakeOutput final : public EffectColorOutput {
public:
    // Answers from the fake table, so a test decides which identities have zones simply by filling
    // it.
    ZoneCounts zoneCounts(const std::string& identity) const override { return zones.zoneCounts(identity); }
    SideColorSet buildSideColorSet(const std::string& identity, const std::vector<RgbColor>& flat,
                                   const ZoneCounts& lengths) const override {
        // Uses the lengths the effect passes in rather than the table, so a frame shows the zone
        // counts the effect really worked with.
        return test::cutIntoSides(identity, flat, lengths);
    }
    void sendEffectFrame(const SideColorSet& frame) override { sent.push_back(frame); }

    FakeZones zones;
    std::vector<SideColorSet> sent;
};

struct RecordingListener final : EffectFrameListener {
    // Keeps a copy of each frame, so later ticks cannot change what an earlier one delivered.
    void onEffectFrame(const SideColorSet& frame) override { frames.push_back(frame); }
    std::vector<SideColorSet> frames;
};

// Joins the sides in the same order as the fields of ZoneCounts, so position i of an encoded frame
// is zone i of the template's flat list.
std::vector<RgbColor> flat(const SideColorSet& s) {
    std::vector<RgbColor> all;
    for (const auto* side : {&s.rightBottom, &s.right, &s.top, &s.left, &s.leftBottom}) {
        all.insert(all.end(), side->begin(), side->end());
    }
    return all;
}

// An exact match is needed for a letter, so "R32" also proves full brightness; a dimmed red would
// not encode as R. Black shows as a dot.
const Legend kFrameColors{{{'R', kRed}, {'B', kBlue}}};

class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        // Only these two identities have zones. Any other id, such as "gone" below, makes a
        // template that needs zones fail.
        output->zones.counts["dev"] = kLinked32;
        output->zones.counts[model::kLinkedGroupId] = kLinked32;
        services.scheduler = &clock;
        services.output = output;
    }

    // Builds an effect that is ready but not started. It is bound to "dev" and to the fixture's
    // listener, and the interval is in milliseconds. The light template is passed in ready-made
    // because key, music and scene effects create theirs through different functions.
    template <typename Effect>
    std::shared_ptr<Effect> configured(const char* colorName, std::shared_ptr<LightEffectTemplate> light,
                                       std::vector<RgbColor> colors, int interval) {
        auto effect = std::make_shared<Effect>(clock, output);
        effect->configureEffect("dev", std::move(colors), createColorTemplate("dev", colorName, services.templates()),
                                std::move(light), interval, listener);
        return effect;
    }

    // Declared first among the members and so destroyed last. Effects cancel their timers when
    // they are destroyed, so the clock has to outlive them.
    FakeScheduler clock;
    std::shared_ptr<FakeOutput> output = std::make_shared<FakeOutput>();
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    EffectServices services;
};

// Speeds are held to 1 to 100 before the conversion, so 0 gives the same as 1 and 5000 the same as
// 100. The duration follows from the interval: all rows fit 400 + (interval - 20) x 800 / 220 with
// the fraction cut, for example 129 ms gives 400 + 396.36, so 796 ms.
TEST(EffectTiming, IntervalAndKeyDurationFromTheSpeed) {
    struct Row {
        int speed;
        int interval;
        int duration;
    };
    const Row rows[] = {{0, 237, 1189}, {1, 237, 1189}, {10, 217, 1116}, {25, 184, 996}, {50, 129, 796},
                        {75, 75, 600},  {90, 42, 480},  {99, 22, 407},   {100, 20, 400},
                        // Outside the editor's range: hand-edited files.
                        {-7, 237, 1189}, {101, 20, 400}, {5000, 20, 400}};
    FakeScheduler clock;
    for (const Row& row : rows) {
        EXPECT_EQ(intervalFromSpeed(row.speed), row.interval) << row.speed;
        // No output is needed here, because the effect is never started and builds no frame.
        KeyMouseLightEffect effect(clock, nullptr);
        // Must come before setDurationTime(), which reads the interval.
        effect.intervalTime = intervalFromSpeed(row.speed);
        effect.setDurationTime();
        EXPECT_EQ(effect.durationTime, row.duration) << row.speed;
    }
}

// The result is the square root of value / max, which lifts quiet sounds: 1250 of 5000 is a
// quarter and gives 0.5. Values above the maximum give 1. Negative values, NaN and a maximum of 0
// give 0, so no NaN or division by zero reaches a template.
TEST(EffectTiming, LevelPercentStaysWithinZeroAndOne) {
    struct Row {
        double value, max, expected;
    };
    const Row rows[] = {{5000, 5000, 1.0}, {9000, 5000, 1.0}, {1250, 5000, 0.5}, {625, 2500, 0.5},
                        {0, 5000, 0.0},    {-300, 5000, 0.0}, {std::nan(""), 5000, 0.0}, {100, 0, 0.0}};
    for (const Row& row : rows) EXPECT_DOUBLE_EQ(levelPercent(row.value, row.max), row.expected) << row.value;
}

// The duration is tested on ticks only, so an effect runs on to the first tick past its end. At
// 129 ms per tick the sixth comes at 774 ms, still below 796, and the seventh at 903 ms stops it.
TEST_F(EffectsTest, KeyEffectEndsOnTheFirstTickAfterItsDuration) {
    model::KeyMouseEffectConfig config;
    config.colorRgbs = {kRed};
    config.speed = 50;
    auto effect = createKeyMouseLightEffect("dev", config, listener, services);
    EXPECT_EQ(effect->intervalTime, 129);
    ASSERT_EQ(startKeyMouseLightEffect(*effect), 0);
    EXPECT_EQ(effect->durationTime, 796);

    clock.advance(128ms);
    EXPECT_TRUE(listener->frames.empty()) << "the first tick comes one interval after the start";
    clock.advance(774ms - 128ms);  // the sixth tick, at 6 x 129 ms
    EXPECT_EQ(listener->frames.size(), 6u);
    // Moves to 902 ms, past the 796 ms duration but 1 ms before the next tick: the effect still
    // counts as running and has sent nothing new.
    clock.advance(128ms);
    EXPECT_EQ(listener->frames.size(), 6u);
    EXPECT_TRUE(effect->isAction);

    clock.advance(1ms);  // 903 ms: the seventh tick
    ASSERT_EQ(listener->frames.size(), 7u) << "the stopping tick still hands its frame on";
    EXPECT_EQ(effect->elapsedTime, 903);
    EXPECT_TRUE(effect->isFinished);
    EXPECT_FALSE(effect->isAction);
    // The last tick must cancel its own timer; otherwise ticks would go on after the effect has
    // ended.
    EXPECT_EQ(clock.pendingCount(), 0u);
    EXPECT_EQ(listener->frames.back().bindProductId, "dev");
    EXPECT_EQ(kFrameColors.encode(flat(listener->frames.back())), runs("R32"));

    clock.advance(5s);
    EXPECT_EQ(listener->frames.size(), 7u);
}

// A start without templates returns -1 and leaves no trace: no running flag and no timer. Callers
// can rely on 0 meaning that a timer was set up.
TEST_F(EffectsTest, StartsAreRefusedUntilConfigured) {
    auto key = std::make_shared<KeyMouseLightEffect>(clock, output);
    auto music = std::make_shared<MusicLightEffect>(clock, output);
    auto scene = std::make_shared<SceneLightEffect>(clock, output);
    EXPECT_EQ(startKeyMouseLightEffect(*key), -1);
    EXPECT_EQ(startMusicEffect(*music), -1);
    EXPECT_EQ(startSceneEffect(*scene), -1);
    EXPECT_FALSE(key->isAction || music->isAction || scene->isAction);
    EXPECT_EQ(clock.pendingCount(), 0u);
    // A music frame of an unconfigured effect is black, one colour per side.
    EXPECT_EQ(kFrameColors.encode(flat(music->musicFrame(5000))), ".....");
    // Asking for a listener that was never set throws, so callers get no null to dereference.
    EXPECT_THROW(key->lightListener(), std::logic_error);
}

TEST_F(EffectsTest, RestartingNeverLeavesASecondTimer) {
    // Key effect: a second start while running replaces the timer.
    auto key = configured<KeyMouseLightEffect>("SymmetryColorTemplate",
                                               createKeyLightTemplate("dev", "EmptyGameTemplate", {}), {kRed}, 100);
    startKeyMouseLightEffect(*key);
    clock.advance(50ms);
    startKeyMouseLightEffect(*key);
    EXPECT_EQ(clock.pendingCount(), 1u);
    // The second start was at 50 ms, so its first tick falls at 150 ms, which is now. A timer left
    // from the first start would have fired at 100 ms and made it two frames.
    clock.advance(100ms);
    EXPECT_EQ(listener->frames.size(), 1u);

    // Music effect: two starts within the start delay give one periodic timer.
    key->stop();
    listener->frames.clear();
    auto music = configured<MusicLightEffect>("SymmetryColorTemplate",
                                              createMusicLightTemplate("dev", "EmptyMusicTemplate", {}), {kRed}, 100);
    startMusicEffect(*music);
    // Still inside the 50 ms start delay. The second start has to cancel the waiting first one, or
    // both would go on to create a periodic timer.
    clock.advance(20ms);
    startMusicEffect(*music);
    EXPECT_EQ(clock.pendingCount(), 1u);
    clock.advance(50ms);  // the second start delay has passed
    EXPECT_TRUE(music->isTicking());
    EXPECT_EQ(clock.pendingCount(), 1u);
    clock.advance(100ms);
    EXPECT_EQ(listener->frames.size(), 1u);
    startMusicEffect(*music);  // restart while ticking
    // Restarting goes through the start delay again: 50 ms of waiting and three ticks of 100 ms
    // add three frames to the one already there.
    clock.advance(50ms + 300ms);
    EXPECT_EQ(listener->frames.size(), 4u);
    EXPECT_EQ(clock.pendingCount(), 1u);
}

// An effect waits in two ways, first for the start delay and then for the periodic tick, and
// stop() has to cancel whichever is pending. A stopped effect keeps its configuration and can be
// started again.
TEST_F(EffectsTest, StopCancelsTheTimerAndAPendingStart) {
    auto scene = configured<SceneLightEffect>("SymmetryColorTemplate",
                                              createSceneLightTemplate("dev", "EmptySceneTemplate", {}), {kRed}, 40);
    startSceneEffect(*scene);
    clock.advance(60ms);
    scene->stop();  // within the 100 ms start delay
    EXPECT_EQ(clock.pendingCount(), 0u);
    clock.advance(1s);
    EXPECT_TRUE(listener->frames.empty());

    startSceneEffect(*scene);
    // The 100 ms scene start delay sends nothing; the three frames come at 140, 180 and 220 ms.
    clock.advance(100ms + 40ms * 3);
    EXPECT_EQ(listener->frames.size(), 3u);
    scene->stop();
    EXPECT_EQ(clock.pendingCount(), 0u);
    clock.advance(1s);
    EXPECT_EQ(listener->frames.size(), 3u);

    // A destroyed effect leaves no timer behind either.
    startSceneEffect(*scene);
    clock.advance(150ms);
    // Drops the test's only pointer while the timer is running. The timer must not keep the effect
    // alive, and the destructor has to cancel it.
    scene.reset();
    EXPECT_EQ(clock.pendingCount(), 0u);
}

// The colour template has one colour to choose from, so each pattern of lit and dark zones comes
// from the light template and the level alone. Levels beyond full, such as 20000, light no more
// than all zones.
TEST_F(EffectsTest, MusicTemplatesFollowTheLevel) {
    struct Row {
        const char* light;
        double level;
        const char* expected;
    };
    const Row rows[] = {
        {"SilentLightOffMusicTemplate", 0, ".32"},       // silence: all dark
        {"SilentLightOffMusicTemplate", 5000, "R32"},    // full level: full value
        {"TwoSidesUpAudioTemplate", 0, "R.30R"},         // one zone lit at each end
        {"TwoSidesUpAudioTemplate", 20000, "R32"},       // everything lit
        {"CenterToTwoSidesAudioTemplate", 0, ".15R2.15"},
        {"CenterToTwoSidesAudioTemplate", 5000, "R32"},
    };
    for (const Row& row : rows) {
        listener->frames.clear();
        auto music = configured<MusicLightEffect>(
            "AllOneDynamicColorTemplate", createMusicLightTemplate("dev", row.light, services.templates()), {kRed},
            50);
        music->musicLevel = row.level;
        ASSERT_EQ(startMusicEffect(*music), 0);
        // Uses up the 50 ms start delay, during which no frame may appear. The next 50 ms are the
        // first interval and bring exactly one.
        clock.advance(50ms);
        EXPECT_TRUE(listener->frames.empty());
        clock.advance(50ms);
        ASSERT_EQ(listener->frames.size(), 1u) << row.light;
        EXPECT_EQ(kFrameColors.encode(flat(listener->frames[0])), runs(row.expected)) << row.light << " " << row.level;
        EXPECT_EQ(music->elapsedTime, 0) << "music effects do not track elapsed time";
        music->stop();
    }
}

// Starting an effect that already runs renews the timer but keeps its start time and colour
// position, so the colours do not jump back. After a stop, the next start resets both.
TEST_F(EffectsTest, RestartOfARunningEffectKeepsItsLayoutAndAStoppedOneStartsOver) {
    auto music = configured<MusicLightEffect>("AllOneDynamicColorTemplate",
                                              createMusicLightTemplate("dev", "EnterTheCornerMusicTemplate", {}),
                                              {kRed, kBlue}, 20);
    music->musicLevel = 5000;  // x = 1: the colour changes every second step
    startMusicEffect(*music);
    const MonotonicTime started = music->startTime;
    clock.advance(50ms + 20ms * 3);
    ASSERT_EQ(listener->frames.size(), 3u);
    EXPECT_EQ(music->colorTemplate->counter, 11);

    clock.advance(5ms);
    startMusicEffect(*music);  // still running
    EXPECT_EQ(music->startTime, started);
    EXPECT_EQ(music->colorTemplate->counter, 11);
    // Ends the new start delay. The first tick would follow 20 ms later, so the light counter is
    // read here before any step has moved it.
    clock.advance(50ms);
    EXPECT_EQ(music->lightEffectTemplate->counter, 0) << "the light counter restarts with the timer";

    music->stop();
    clock.advance(10ms);
    startMusicEffect(*music);  // stopped: starts over
    EXPECT_NE(music->startTime, started);
    EXPECT_EQ(music->colorTemplate->counter, 0);
    EXPECT_TRUE(music->isAction);
}

// A restart zeroes the light template's counter at a moment when the breath is falling. The
// direction has to start over with it: a template that kept on falling from counter 0 would stay
// dark or give wrong values, so the frames must rise from black.
TEST_F(EffectsTest, RestartedBreathingSceneKeepsBreathing) {
    auto scene = configured<SceneLightEffect>("SymmetryColorTemplate",
                                              createSceneLightTemplate("dev", "BreatheLightSceneTemplate", {}),
                                              {kRed}, 20);
    startSceneEffect(*scene);
    clock.advance(100ms + 20ms * 25);  // past the top of the breath: falling
    startSceneEffect(*scene);          // restart while running zeroes the light counter
    // Removes the frames of the first run. The restarted effect has sent none yet, because its 100
    // ms delay still lies ahead.
    listener->frames.clear();
    clock.advance(100ms + 20ms * 10);
    ASSERT_EQ(listener->frames.size(), 10u);
    EXPECT_EQ(kFrameColors.encode(flat(listener->frames[0])), runs(".32"));
    for (std::size_t i = 1; i < listener->frames.size(); ++i) {
        // One zone is enough to follow the brightness. Each frame must be strictly brighter than
        // the one before, and green stays 0, so the red is scaled and not mixed with another
        // colour.
        const RgbColor zone = listener->frames[i].rightBottom.at(0);
        EXPECT_GT(zone.r, listener->frames[i - 1].rightBottom.at(0).r) << "frame " << i << " rises";
        EXPECT_EQ(zone.g, 0);
    }
}

// Elapsed time is measured from the start call and includes the start delay: 100 ms + 4 x 30 ms =
// 220 ms, not 120.
TEST_F(EffectsTest, SceneFramesCarryTheElapsedTime) {
    auto scene = configured<SceneLightEffect>("SymmetryColorTemplate",
                                              createSceneLightTemplate("dev", "EmptySceneTemplate", {}), {kRed}, 30);
    startSceneEffect(*scene);
    clock.advance(100ms + 30ms * 4);
    EXPECT_EQ(scene->elapsedTime, 220);
    EXPECT_EQ(listener->frames.size(), 4u);
}

// An exception raised while a frame is built must stay inside the tick. That frame is lost, the
// timer goes on, and the effect can recover once its data is usable again.
TEST_F(EffectsTest, AFailingTickSendsNothingAndKeepsTheTimer) {
    // One colour cannot be split by the static template; an id without zones has
    // nothing to roll; a listener-less effect cannot hand its frame on.
    auto split = configured<SceneLightEffect>("AllOneStaticColorTemplate",
                                              createSceneLightTemplate("dev", "EmptySceneTemplate", {}), {kRed}, 40);
    startSceneEffect(*split);
    clock.advance(100ms + 40ms * 3);
    EXPECT_TRUE(listener->frames.empty());
    EXPECT_TRUE(split->isTicking());
    split->stop();

    auto key = std::make_shared<KeyMouseLightEffect>(clock, output);
    key->configureEffect("gone", {kRed}, createColorTemplate("gone", "RollingBallColorTemplate", {}),
                         createKeyLightTemplate("gone", "EmptyGameTemplate", {}), 40, nullptr);
    startKeyMouseLightEffect(*key);
    // Three ticks of 40 ms, well within the key effect's duration, so the effect has no other
    // reason to have stopped.
    clock.advance(120ms);
    EXPECT_TRUE(key->isTicking());
    EXPECT_TRUE(listener->frames.empty());
}

// Copying an effect's values shares the template objects and the colour list instead of
// duplicating them. Clones running at the same time therefore advance one common counter: two
// clones with five ticks each take it to 10.
TEST_F(EffectsTest, LinkedClonesShareTheGroupTemplates) {
    auto group = configured<SceneLightEffect>("AllOneDynamicColorTemplate",
                                              createSceneLightTemplate(model::kLinkedGroupId, "EmptySceneTemplate", {}),
                                              {kRed, kBlue}, 50);
    group->bindProductId = model::kLinkedGroupId;
    std::vector<std::shared_ptr<SceneLightEffect>> clones;
    for (const char* id : {"dev", "dev"}) {
        auto clone = std::make_shared<SceneLightEffect>(clock, output);
        copyEffectValues(*group, *clone);
        clone->setLightListener(listener);
        // Set after the copy, so that the clone ends up with its own id and not the group's.
        clone->bindProductId = id;
        clones.push_back(clone);
    }
    EXPECT_EQ(clones[0]->colorTemplate, group->colorTemplate);
    EXPECT_EQ(clones[1]->colorRgbs, group->colorRgbs);

    for (auto& clone : clones) startSceneEffect(*clone);
    clock.advance(100ms + 50ms * 5);
    EXPECT_EQ(listener->frames.size(), 10u);
    EXPECT_EQ(group->colorTemplate->counter, 10) << "the shared template steps once per running clone";
}

// ---- operations on the product list ----------------------------------------

class EffectControlTest : public EffectsTest {
protected:
    // Sets up two products that differ in their port only, which is enough for separate
    // identities, and selects the first. Both have 32 zones.
    EffectControlTest() : products(selection) {
        for (const char* port : {"COM3", "COM4"}) {
            auto product = std::make_shared<model::ProductModel>();
            product->type = 1;
            product->port = port;
            product->name = "Bar";
            products.products->push_back(product);
            // The identity depends on the product's fields, so it is asked for only after they are
            // filled in.
            output->zones.counts[product->getIdentityID()] = kLinked32;
        }
        selection.selectedId = products.products->at(0)->getIdentityID();
    }
    model::ProductModel& product(int i) { return *products.products->at(static_cast<std::size_t>(i)); }
    // The identity's effect slots (empty ones for an identity that has none).
    DeviceEffects& slots(const std::string& identity) { return effects.slotsOf(identity); }
    DeviceEffects& slots(int i) { return slots(product(i).getIdentityID()); }

    // Must be declared before the product manager, whose constructor receives it. The tests change
    // the selection afterwards and expect the manager to see the change.
    model::DeviceSelectionState selection;
    model::ProductManager products;
    // Holds the effects by identity, apart from the products. As a member of the derived fixture
    // it is destroyed before the clock in the base class.
    EffectTable effects;
};

// A binding starts when its result matches and it has keys; the first such binding wins, so
// "silent" is passed over and "second" is never reached. The return value tells whether any effect
// was started, and is false for result 8, which no binding uses.
TEST_F(EffectControlTest, KeyResultsStartTheFirstMatchingBindingInGameModeOnly) {
    model::GameModel game;
    model::GameKeyModel silent;  // same result, but no keys: never starts
    silent.result = 7;
    silent.keys = {};
    silent.effect.colorRgbs = {kBlue};
    model::GameKeyModel first;
    first.result = 7;
    first.keys = {65};
    first.effect.colorRgbs = {kRed};
    model::GameKeyModel second = first;
    second.effect.colorRgbs = {kBlue};
    game.gameKeyModelList = {silent, first, second};
    product(0).modeAttribute.gameSettings.gameModel = game;
    product(1).modeAttribute.gameSettings.gameModel = game;
    product(0).modeAttribute.modeKey = model::kModeGame;
    product(1).modeAttribute.modeKey = model::kModeColor;

    std::vector<SideColorSet> fanned;
    const auto fanOut = [&](const SideColorSet& frame) { fanned.push_back(frame); };
    EXPECT_FALSE(startKeyEffectsForResult(products, effects, 8, services, fanOut));
    ASSERT_TRUE(startKeyEffectsForResult(products, effects, 7, services, fanOut));
    auto effect = slots(0).keyEffect;
    ASSERT_TRUE(effect);
    EXPECT_EQ(slots(1).keyEffect, nullptr) << "not in game mode";
    EXPECT_EQ(*effect->colorRgbs, std::vector<RgbColor>{kRed});

    // A new result replaces the running effect, which is stopped first.
    ASSERT_TRUE(startKeyEffectsForResult(products, effects, 7, services, fanOut));
    EXPECT_FALSE(effect->isAction);
    EXPECT_NE(slots(0).keyEffect, effect);
    EXPECT_EQ(clock.pendingCount(), 1u);
    // The bindings keep the default speed, whose interval is 129 ms. A single frame at this point
    // shows that the replaced effect no longer ticks.
    clock.advance(129ms);
    ASSERT_EQ(fanned.size(), 1u);
    EXPECT_EQ(fanned[0].bindProductId, product(0).getIdentityID());

    // Linked: only the group's mode key counts.
    selection.isLinkage = true;
    EXPECT_FALSE(startKeyEffectsForResult(products, effects, 7, services, fanOut)) << "no linked group yet";
    products.enterLinkedGroup(products.products);
    products.linkedGroup->modeAttribute.gameSettings.gameModel = game;
    // The first product is still in game mode and has a matching binding, but while linked its key
    // is not consulted. The group's own mode has to be set first.
    EXPECT_FALSE(startKeyEffectsForResult(products, effects, 7, services, fanOut));
    products.linkedGroup->modeAttribute.modeKey = model::kModeGame;
    EXPECT_TRUE(startKeyEffectsForResult(products, effects, 7, services, fanOut));
    EXPECT_EQ(slots(model::kLinkedGroupId).keyEffect->bindProductId, model::kLinkedGroupId);
}

// Applying an entry works in two stages: the mode key is written at once, and the effect is
// configured, stored and started 5 ms later. Code that reads the slot in between finds it empty on
// the first use, or finds a stopped effect on later ones.
TEST_F(EffectControlTest, MusicEntryRunsOnTheCurrentProduct) {
    model::MusicModeEntry entry;
    entry.colors = {kRed};
    entry.speed = 100;
    entry.effectTransform = "SilentLightOffMusicTemplate";
    applyMusicEntry(products, effects, entry, services, listener);
    EXPECT_EQ(product(0).modeAttribute.modeKey, model::kModeMusic);
    EXPECT_EQ(slots(0).musicEffect, nullptr) << "stored after the 5 ms delay";

    clock.advance(5ms);
    auto effect = std::dynamic_pointer_cast<MusicLightEffect>(slots(0).musicEffect);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->isAction);
    EXPECT_EQ(slots(1).musicEffect, nullptr);

    effect->musicLevel = 5000;
    // From the delayed start it takes 50 ms of start delay and one interval of 20 ms, the
    // shortest, which speed 100 gives.
    clock.advance(50ms + 20ms);
    ASSERT_EQ(listener->frames.size(), 1u);
    EXPECT_EQ(kFrameColors.encode(flat(listener->frames[0])), runs("R32"));

    // Applying again reuses the object with fresh templates and stops it in between.
    const auto oldTemplate = effect->colorTemplate;
    // The slot keeps the same object, so pointers held elsewhere stay valid, but the templates are
    // new and any colour position is lost.
    applyMusicEntry(products, effects, entry, services, listener);
    EXPECT_FALSE(effect->isAction);
    EXPECT_EQ(clock.pendingCount(), 1u) << "only the 5 ms delay is pending";
    clock.advance(5ms);
    EXPECT_EQ(slots(0).musicEffect, effect);
    EXPECT_NE(effect->colorTemplate, oldTemplate);

    stopCurrentEffects(products, effects);
    EXPECT_FALSE(effect->isAction);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(EffectControlTest, CopiesOfAProductShareNoEffectAndTheEffectFollowsTheIdentity) {
    model::MusicModeEntry entry;
    entry.colors = {kRed};
    entry.speed = 100;
    applyMusicEntry(products, effects, entry, services, listener);
    clock.advance(5ms);
    const auto effect = slots(0).musicEffect;
    ASSERT_TRUE(effect && effect->isAction);
    // Counted after the local pointer was taken, so that pointer is included. If a product copy
    // held the effect, the number would rise.
    const long owners = effect.use_count();

    // The device thread's report copies products; so may any page or test.
    const auto reported = device::copyProduct(product(0));
    const model::ProductModel plain = product(0);
    EXPECT_EQ(effect.use_count(), owners) << "no copy holds the running effect";
    EXPECT_EQ(reported->modeAttribute.modeKey, model::kModeMusic) << "the mode travels with the data";
    EXPECT_EQ(plain.modeAttribute.modeKey, model::kModeMusic);

    // A copy that takes the product's place still reaches its effect by identity.
    (*products.products)[0] = reported;
    stopCurrentEffects(products, effects);
    EXPECT_FALSE(effect->isAction);
    EXPECT_EQ(clock.pendingCount(), 0u);
    resumeMusicEffects(products, effects);
    EXPECT_TRUE(effect->isAction);
    EXPECT_EQ(slots(1).musicEffect, nullptr) << "the other product has none";
}

// While linked, the group's effect alone runs. Each product gets a clone with its own id that
// shares the group's colour template and waits without a timer, ready to take over when the link
// ends.
TEST_F(EffectControlTest, LinkedSceneEntryClonesIntoEveryProductAndTheClonesRunAfterLeaving) {
    selection.isLinkage = true;
    products.enterLinkedGroup(products.products);
    model::SceneModeEntry entry;
    entry.colors = {kRed, kBlue};
    entry.colorTransform = "AllOneDynamicColorTemplate";
    entry.speed = 100;
    applySceneEntry(products, effects, entry, services, listener);
    EXPECT_EQ(products.linkedGroup->modeAttribute.modeKey, model::kModeNull) << "written after the delay";
    clock.advance(5ms);
    EXPECT_EQ(products.linkedGroup->modeAttribute.modeKey, model::kModeScene);
    auto group = slots(model::kLinkedGroupId).sceneEffect;
    ASSERT_TRUE(group);
    for (int i = 0; i < 2; ++i) {
        auto clone = slots(i).sceneEffect;
        ASSERT_TRUE(clone);
        EXPECT_NE(clone, group);
        EXPECT_EQ(clone->bindProductId, product(i).getIdentityID());
        EXPECT_EQ(clone->colorTemplate, group->colorTemplate);
        EXPECT_FALSE(clone->isTicking());
        EXPECT_EQ(product(i).modeAttribute.modeKey, model::kModeScene);
    }
    // Covers the start delay and one tick. A single frame carrying the group's id shows that the
    // clones are quiet.
    clock.advance(100ms + 20ms);
    ASSERT_EQ(listener->frames.size(), 1u);
    EXPECT_EQ(listener->frames[0].bindProductId, model::kLinkedGroupId);

    // Leaving the linked mode: the group stops and the clones run.
    selection.isLinkage = false;
    // The group has to be stopped before the clones resume, since its timer would otherwise go on
    // stepping the template they share and send frames of its own.
    slots(model::kLinkedGroupId).sceneEffect->stop();
    resumeSceneEffects(products, effects);
    listener->frames.clear();
    clock.advance(100ms + 20ms);
    ASSERT_EQ(listener->frames.size(), 2u);
    EXPECT_EQ(listener->frames[0].bindProductId, product(0).getIdentityID());
    EXPECT_EQ(listener->frames[1].bindProductId, product(1).getIdentityID());
    // The current product's clone was stopped on the way and starts over, which
    // resets the shared template; then it steps once per running clone.
    EXPECT_EQ(group->colorTemplate->counter, 2);
}

// The road to the device thread through the real colour output.
struct RecordingClient final : device::DeviceThreadClient {
    // Stores each request instead of passing it to a thread, so the test can inspect it straight
    // away.
    void sendToDeviceThread(device::MainSendPayload payload) override { payloads.push_back(std::move(payload)); }
    std::vector<device::MainSendPayload> payloads;
};

TEST(EffectOutputTest, SceneFramesLeaveAsDefaultColourRequests) {
    FakeScheduler clock;
    model::DeviceSelectionState selection;
    model::ProductManager products(selection);
    auto product = std::make_shared<model::ProductModel>();
    product->type = 1;
    product->port = "COM3";
    product->name = "Bar";
    product->top = 20;  // more zones than an effect lays out: the effect keeps its 12
    products.products->push_back(product);
    selection.selectedId = product->getIdentityID();
    // The client, the colour output and the effect output are chained, and a frame travels through
    // them in reverse order. They are declared before the effect table and so outlive the effects
    // that send through them.
    RecordingClient client;
    device::ColorOutput colorOutput(products, client);
    auto output = std::make_shared<DeviceEffectOutput>(colorOutput);

    // The output reports the product's real 20 zones at the top. The effect lays out 12 there all
    // the same, and the request below must carry those 12.
    EXPECT_EQ(output->zoneCounts(product->getIdentityID()), (ZoneCounts{4, 6, 20, 6, 4}));
    EffectServices services{&clock, output, nullptr};
    model::SceneModeEntry entry;
    entry.colors = {kRed};
    entry.speed = 100;
    EffectTable effects;
    applySceneEntry(products, effects, entry, services, std::make_shared<SendingFrameListener>(output));
    // The 5 ms until the entry is applied, the 100 ms scene start delay and the first 20 ms tick:
    // exactly one frame, and so one request.
    clock.advance(5ms + 100ms + 20ms);

    ASSERT_EQ(client.payloads.size(), 1u);
    // The payload can hold several kinds of request, and get_if gives null for a different kind.
    // The assertion on the next line has to come before the pointer is used.
    const auto* request = std::get_if<device::ColorSendRequest>(&client.payloads[0]);
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(request->sides.has_value());
    EXPECT_EQ(request->sides->bindProductId, product->getIdentityID());
    EXPECT_EQ(request->sides->top.size(), 12u);
    EXPECT_EQ(request->sides->rightBottom.size(), 4u);
    EXPECT_DOUBLE_EQ(request->smoothing, 0.65);
    EXPECT_EQ(request->deviceLightModelSendType, model::DeviceLightModelSendType::COMMON);
    EXPECT_TRUE(request->applyGains);
}

}  // namespace
}  // namespace luxa::engine::test
