// The mode controller registry, the source fan-out, the mode predicates and the
// operations of the sync, movie and game pages.

#include <gtest/gtest.h>

#include <fstream>

#include "EngineFakes.h"
#include "engine/controllers/ModePredicates.h"

namespace luxa::engine {
namespace {

using model::ScreenCaptureColorModeEmun;

// Adds two shortcuts to the shared engine fixture. The fake workers and effects log their calls as
// text, and the tests compare these logs as whole lists, so the order of the calls is part of what
// is checked.
class ControllersTest : public test::EngineFixture {
protected:
    // Keeps the order in which the source holds its controllers, so the expected lists below check
    // order as well as content.
    std::vector<std::string> namesOf(const ColorSourceController& source) {
        std::vector<std::string> names;
        for (const auto& [name, controller] : source.controllers()) names.push_back(name);
        return names;
    }
    SyncMovieGameModeController& smg() { return registry().syncMovieGame(); }
};

// A source passes its results to the controllers registered with it. Music results go to two
// controllers because music sync also runs inside the screen modes, while the scene source starts
// with no controller. The listener keys join the worker's name and the source's name.
TEST_F(ControllersTest, RegistryHoldsTheFourControllersAndWiresTheSources) {
    ModeControllerRegistry& r = registry();
    std::vector<std::string> names;
    for (const auto& [name, c] : r.controllers()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"SyncMovieGameModeController", "MusicModeController",
                                               "SceneModeController", "ColorModeController"}));
    EXPECT_EQ(r.findModeController("SyncMovieGameModeController"), &r.syncMovieGame());
    EXPECT_EQ(r.findModeController("ColorModeController"), &r.colorMode());
    EXPECT_EQ(r.findModeController("NoSuchController"), nullptr);

    EXPECT_EQ(namesOf(r.synController()), (std::vector<std::string>{"SyncMovieGameModeController"}));
    EXPECT_EQ(namesOf(r.gameController()), (std::vector<std::string>{"SyncMovieGameModeController"}));
    EXPECT_EQ(namesOf(r.musicController()),
              (std::vector<std::string>{"SyncMovieGameModeController", "MusicModeController"}));
    EXPECT_TRUE(r.sceneController().controllers().empty());

    EXPECT_TRUE(workers.listeners.contains("ScreenThemeColorThread/SynController"));
    EXPECT_TRUE(workers.listeners.contains("KeyBoardMouseTaskThread/GameController"));
    EXPECT_TRUE(workers.listeners.contains("AudioFftThread/MusicController"));
}

// Registering under a name already in use replaces the entry in place: the source still has two
// controllers and the new one sits at index 1. The registry's own lookup is separate and does not
// follow the replacement.
TEST_F(ControllersTest, ASecondMusicModeControllerReplacesTheFirstInItsSource) {
    ModeControllerRegistry& r = registry();
    auto own = std::make_shared<MusicModeController>(services, r.musicController());
    addModeController(r.musicController(), kMusicModeControllerName, own);
    ASSERT_EQ(r.musicController().controllers().size(), 2u);
    EXPECT_EQ(r.musicController().controllers()[1].second, own);
    EXPECT_EQ(r.findModeController(kMusicModeControllerName), &r.musicMode()) << "the registry keeps its own";
}

// While linked, only the group's mode counts. With no group there is no mode to serve, so every
// worker pauses although both products are in modes that would need one.
TEST_F(ControllersTest, LinkedWithoutAGroupPausesAllThreeWorkers) {
    addProduct("A", "SYNC")->modeAttribute.syncSettings.musicSync = true;
    addProduct("B", "GAME");
    selection.isLinkage = true;
    smg().restartSources();
    EXPECT_EQ(workers.calls, (std::vector<std::string>{"pause ScreenThemeColorThread", "pause AudioFftThread",
                                                       "pause KeyBoardMouseTaskThread"}));
}

// A worker runs if any product needs it, selected or not: A asks for the screen worker and B for
// the audio worker. Clearing touches the selected product's key only, so afterwards the screen
// worker has no user left while the audio worker still has B.
TEST_F(ControllersTest, PredicatesFollowEveryProductAndClosingAPageClearsOnlyTheCurrentOne) {
    auto a = addProduct("A", "SYNC");
    auto b = addProduct("B", "MUSIC");
    select(a);
    smg().restartSources();
    EXPECT_EQ(workers.calls, (std::vector<std::string>{"resume ScreenThemeColorThread", "post ScreenThemeColorThread 512",
                                                       "resume AudioFftThread", "pause KeyBoardMouseTaskThread"}));
    // The screen worker needs the capture areas along with its resume, so they are posted to it
    // right after.
    EXPECT_EQ(workers.posted["ScreenThemeColorThread"], services.captureAreas());

    workers.calls.clear();
    smg().stopFeatures();
    EXPECT_EQ(a->modeAttribute.modeKey, "NULL");
    EXPECT_EQ(b->modeAttribute.modeKey, "MUSIC");
    EXPECT_EQ(workers.stateOf("ScreenThemeColorThread"), "pause");
    EXPECT_EQ(workers.stateOf("AudioFftThread"), "resume") << "B still plays music";
    EXPECT_EQ(workers.stateOf("KeyBoardMouseTaskThread"), "pause");
}

// The music sync flag counts in the three screen modes only. COLOR with the flag set still pauses
// the audio worker, and MUSIC runs it without the flag.
TEST_F(ControllersTest, MusicSyncInAScreenModeRunsTheAudioWorker) {
    struct Case {
        std::string mode;
        bool musicSync;
        bool audio;
    };
    const Case cases[] = {{"SYNC", true, true},  {"MOVIE", true, true}, {"GAME", true, true},
                          {"SYNC", false, false}, {"COLOR", true, false}, {"MUSIC", false, true}};
    auto a = addProduct("A", "NULL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Starts each row from default attributes, so that no flag or mode of the row before
        // carries over.
        a->modeAttribute = model::ModeAttribute{};
        a->modeAttribute.modeKey = c.mode;
        // All three flags get the same value, which leaves the mode key alone to decide which of
        // them is looked at.
        a->modeAttribute.syncSettings.musicSync = a->modeAttribute.movieSettings.musicSync =
            a->modeAttribute.gameSettings.musicSync = c.musicSync;
        // Called for its side effect: the predicate itself resumes or pauses the audio worker, so
        // asking is not a pure query.
        isMusicMode(services);
        EXPECT_EQ(workers.stateOf("AudioFftThread"), c.audio ? "resume" : "pause");
    }
}

// Switching music sync also moves the product into the named mode, here from COLOR to SYNC. The
// screen worker is not touched until restartSources() looks at all modes again.
TEST_F(ControllersTest, SetMusicSyncSwitchesTheModeAndResumesOnlyTheAudioWorker) {
    auto a = addProduct("A", "COLOR");
    select(a);
    smg().setMusicSync("SYNC", true);
    EXPECT_EQ(a->modeAttribute.modeKey, "SYNC");
    EXPECT_TRUE(a->modeAttribute.syncSettings.musicSync);
    EXPECT_EQ(workers.calls, (std::vector<std::string>{"resume AudioFftThread"}));
    smg().restartSources();
    EXPECT_EQ(workers.stateOf("ScreenThemeColorThread"), "resume");

    // An id that matches no product leaves the call without a target. A keeps SYNC with its flag
    // set, so the audio check still answers with a resume.
    selection.selectedId = "nobody";
    workers.calls.clear();
    smg().setMusicSync("GAME", false);  // no target: only the audio check runs
    EXPECT_EQ(workers.calls, (std::vector<std::string>{"resume AudioFftThread"}));
}

// Clearing writes "NULL" to the group and to each product, but stops effects in the group's slots
// only. B's key effect therefore goes on running although B's mode is gone. The group's key effect
// is told to stop twice, so stopping must tolerate repetition.
TEST_F(ControllersTest, ClearingWhileLinkedClearsEveryProductButStopsOnlyTheGroupsEffects) {
    auto a = addProduct("A", "SYNC");
    auto b = addProduct("B", "GAME");
    effects.of(*b).keyEffect = effects.makeKey("keyB");
    auto& group = link();
    group.modeAttribute.modeKey = "GAME";
    effects.of(model::kLinkedGroupId).keyEffect = effects.makeKey("keyGroup");
    effects.of(model::kLinkedGroupId).musicEffect = effects.makeMusic("musicGroup");
    smg().stopFeatures();
    EXPECT_EQ(group.modeAttribute.modeKey, "NULL");
    EXPECT_EQ(a->modeAttribute.modeKey, "NULL");
    EXPECT_EQ(b->modeAttribute.modeKey, "NULL");
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"stop keyGroup", "stop musicGroup", "stop keyGroup"}))
        << "stopModeEffects of the group, then stopCurrentKeyEffect of the target";
    EXPECT_TRUE(effects.of(*b).keyEffect->isAction);
}

// Unlinked, the call changes the selected product alone and stops its effects. Linked, it writes
// the key to the group and to every product and leaves the products' effects running.
TEST_F(ControllersTest, SetModeKeyLinkedAndNot) {
    auto a = addProduct("A", "COLOR");
    auto b = addProduct("B", "COLOR");
    effects.of(*a).sceneEffect = effects.makeScene("sceneA");
    effects.of(*b).sceneEffect = effects.makeScene("sceneB");
    select(a);
    smg().setModeKey("MOVIE");
    EXPECT_EQ(a->modeAttribute.modeKey, "MOVIE");
    EXPECT_EQ(b->modeAttribute.modeKey, "COLOR");
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"stop sceneA"}));

    auto& group = link();
    effects.calls.clear();
    smg().setModeKey("SYNC");
    EXPECT_EQ(group.modeAttribute.modeKey, "SYNC");
    EXPECT_EQ(a->modeAttribute.modeKey, "SYNC");
    EXPECT_EQ(b->modeAttribute.modeKey, "SYNC");
    EXPECT_TRUE(effects.calls.empty()) << "the products' effects are not stopped";

    // The other controllers only write the target's key.
    registry().colorMode().setModeKey("COLOR");
    EXPECT_EQ(group.modeAttribute.modeKey, "COLOR");
    EXPECT_EQ(a->modeAttribute.modeKey, "SYNC");
}

TEST_F(ControllersTest, CaptureLayoutAndBrightnessGoToTheTargetsSettings) {
    auto a = addProduct("A", "SYNC");
    select(a);
    smg().setCaptureLayout("SYNC", ScreenCaptureColorModeEmun::movie_4_3);
    smg().setCaptureLayout("MOVIE", ScreenCaptureColorModeEmun::movie_21_9);
    smg().setCaptureLayout("GAME", ScreenCaptureColorModeEmun::movie_16_9);
    // COLOR has no capture layout of its own; the call must leave the movie and game layouts as
    // they were set.
    smg().setCaptureLayout("COLOR", ScreenCaptureColorModeEmun::movie_4_3);
    smg().setSyncBrightness(0.4);
    const model::ModeAttribute& m = a->modeAttribute;
    EXPECT_EQ(m.syncSettings.captureLayout, ScreenCaptureColorModeEmun::movie_4_3);
    EXPECT_EQ(m.movieSettings.captureLayout, ScreenCaptureColorModeEmun::movie_21_9);
    EXPECT_EQ(m.gameSettings.captureLayout, ScreenCaptureColorModeEmun::movie_16_9);
    EXPECT_DOUBLE_EQ(m.syncSettings.brightness, 0.4);
    EXPECT_DOUBLE_EQ(m.movieSettings.brightness, 1.0);

    selection.selectedId = "nobody";
    smg().setSyncBrightness(0.9);  // no target: nothing
    EXPECT_DOUBLE_EQ(m.syncSettings.brightness, 0.4);
}

// The registry remembers the last link state and acts on the difference. Entering the linked mode
// stops the products' effects and leaving it stops the group's, so that the two sets do not drive
// the same lights together.
TEST_F(ControllersTest, SyncLinkModeActsOnlyOnAChange) {
    auto a = addProduct("A", "MUSIC");
    effects.of(*a).musicEffect = effects.makeMusic("musicA");
    effects.of(*a).keyEffect = effects.makeKey("keyA");
    registry();
    registry().syncLinkMode();
    EXPECT_TRUE(effects.calls.empty()) << "not linked before, not linked now";

    link();
    effects.of(model::kLinkedGroupId).sceneEffect = effects.makeScene("sceneGroup");
    registry().syncLinkMode();
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"stop keyA", "stop musicA"}));
    effects.calls.clear();
    registry().syncLinkMode();
    EXPECT_TRUE(effects.calls.empty()) << "the same state twice";

    selection.isLinkage = false;
    registry().syncLinkMode();
    // The order matters: the group stops before the products resume. The current product's effects
    // are stopped again after the resume, so it does not simply carry on with what it played
    // before linking.
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"stop sceneGroup", "stopCurrentEffects", "resumeMusicEffects",
                                                       "resumeSceneEffects", "stopCurrentEffects"}));
    EXPECT_FALSE(registry().linkedCopy());
}

TEST_F(ControllersTest, ReloadPresetsReadsTheUsersFile) {
    std::ofstream(dir / "user" / "colorConfig.json")
        << R"({"colors": [{"id": 5, "name": "warm", "rightBottomLightList": [], "rightLightList": [],
             "topLightList": [{"r": 1, "g": 2, "b": 3}], "leftLightList": [], "leftBottomLightList": [],
             "subdeviceConfigFileModelList": []}]})";
    ColorModeController& colour = registry().colorMode();
    // Three dummy presets are put in first, to show that reloading replaces the list and does not
    // append to it.
    colour.presetController().presets.resize(3);
    colour.reloadPresets();
    ASSERT_EQ(colour.presetController().presets.size(), 1u);
    EXPECT_EQ(colour.presetController().presets[0].name, "warm");
    // The top list holds the one colour and the other sides are empty, so the joined result has a
    // single entry.
    EXPECT_EQ(colour.presetColorsForDevice("x", colour.presetController().presets[0]),
              (std::vector<model::RgbColor>{{1, 2, 3}}));
}

// Zero is a valid key result and must be delivered. The string "7" is dropped, not converted to a
// number.
TEST_F(ControllersTest, KeyResultsGoToTheHandlerAndOnlyIntegersCount) {
    std::vector<int> results;
    registry().gameController().setKeyResultHandler([&results](int r) { results.push_back(r); });
    workers.deliver(kKeyWorkerName, 0);
    workers.deliver(kKeyWorkerName, std::string("7"));
    workers.deliver(kKeyWorkerName, 12);
    EXPECT_EQ(results, (std::vector<int>{0, 12}));
}

// Adding a page under a known name swaps its callback but keeps its place, so "second" is told
// before "other" although it was added last. The callback it replaced is not called again.
TEST_F(ControllersTest, PagesAreToldBySourcesInOrder) {
    std::vector<std::string> seen;
    SceneController& scenes = registry().sceneController();
    scenes.addPage("ScenePage", [&seen](const std::string& e) { seen.push_back("first " + e); });
    scenes.addPage("Other", [&seen](const std::string& e) { seen.push_back("other " + e); });
    scenes.addPage("ScenePage", [&seen](const std::string& e) { seen.push_back("second " + e); });
    scenes.notifyPages("changed");
    scenes.removePage("Other");
    scenes.notifyPages("again");
    EXPECT_EQ(seen, (std::vector<std::string>{"second changed", "other changed", "second again"}));
}

}  // namespace
}  // namespace luxa::engine
