// The start sequence on the test's clock: what is there at once, the root view
// at 100 ms, the device thread and the process watch let run at 500 ms (their
// resume going out 600 ms later), and the engine's listeners in place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ShellFakes.h"
#include "engine/controllers/ModeControllerRegistry.h"
#include "model/ModeAttribute.h"
#include "model/ProductModel.h"

namespace luxa::shell::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Each deadline is checked from both sides, 1 ms before it and on it, so a step that comes early
// fails as surely as one that comes late. The advances add up: 99 + 1 = 100, then 399 + 1 = 500,
// then 599 + 1 = 1100.
TEST(StartSequence, SpawnsPausedBuildsTheRootViewAndLetsTheLinkThreadsRun) {
    onFreshThread([] {
        ShellHarness h;
        h.start();
        EXPECT_EQ(h.runtime.spawned,
                  (Lines{"DeviceCommunicateThread paused", "ListenExeRunningThread paused",
                         "ScreenThemeColorThread paused", "KeyBoardMouseTaskThread paused", "AudioFftThread paused"}));

        h.clock.advance(99ms);
        EXPECT_TRUE(h.rootViewAt.empty());
        h.clock.advance(1ms);
        EXPECT_EQ(h.rootViewAt, std::vector<long>{100});

        h.clock.advance(399ms);
        EXPECT_EQ(h.window.exitEntryCount(), 0u);
        h.clock.advance(1ms);
        EXPECT_EQ(h.window.exitEntryCount(), 1u) << "the exit entry is armed at 500 ms";

        // The clock stands at 1099 ms after this, 1 ms short of 500 + 600.
        h.clock.advance(599ms);
        EXPECT_TRUE(h.takeReceived().empty()) << "nothing reaches a worker before its resume";
        h.clock.advance(1ms);
        // Taking the lines also empties the log, so the check after the next 10 s sees only what
        // was sent in between.
        EXPECT_EQ(h.takeReceived(),
                  (Lines{"1100 DeviceCommunicateThread pause=false", "1100 ListenExeRunningThread pause=false"}));

        h.clock.advance(10s);
        EXPECT_TRUE(h.takeReceived().empty()) << "screen, key hook and audio stay paused";
        // Still one root view and one exit entry after 10 s: both steps happen once and do not
        // repeat.
        EXPECT_EQ(h.rootViewAt.size(), 1u);
        EXPECT_EQ(h.window.exitEntryCount(), 1u);
    });
}

TEST(StartSequence, CreatesTheUserFolderWithItsParentsAndOpensTheUserStores) {
    onFreshThread([] {
        ShellHarness h;
        // Guards the premise: if the parent were already there, the test would not show that start
        // creates it.
        ASSERT_FALSE(std::filesystem::exists(h.userFolder().parent_path()));
        h.start();
        // Flushed before looking at the disk, so the checks do not depend on when the stores would
        // write by themselves.
        h.stores.flush();
        for (const char* file : {"colorConfig.json", "sceneConfig.json", "musicConfig.json", "gameKeyConfig.json",
                                 "nimraZavelUserConfig.json"}) {
            EXPECT_TRUE(std::filesystem::is_regular_file(h.userFolder() / file)) << file;
        }
    });
    // A second start needs a second thread, because the engine's registry can be installed only
    // once per thread.
    onFreshThread([] {
        ShellHarness h;
        std::filesystem::create_directories(h.userFolder());
        std::ofstream(h.userFolder() / "notes.txt") << "mine";
        h.start();
        h.stores.flush();
        EXPECT_TRUE(std::filesystem::is_regular_file(h.userFolder() / "notes.txt")) << "an existing folder is kept";
    });
}

TEST(StartSequence, StoresAreReadAndTheVersionCheckStartedBeforeTheRootView) {
    onFreshThread([] {
        ShellHarness h;
        std::filesystem::create_directories(h.userFolder());
        // Written after the harness has built its stores, so the values seen below must have been
        // read later than that construction.
        std::ofstream(h.userFolder() / "config.json") << R"({"languageKey": 1, "modeIndex": 5})";
        std::vector<std::string> order;
        h.window.takeOverCloseRequests();
        // Calls startApp directly because the harness's own start passes an empty version check;
        // the close requests are therefore taken over by hand first, as start does.
        startApp(StartParts{h.engine, h.window, h.stores,
                            [&] {
                                // What the root view reads first: the stored values, not defaults.
                                order.push_back("root view languageKey=" +
                                                std::to_string(h.stores.preferences().getLanguageKey()) +
                                                " modeIndex=" + std::to_string(h.stores.preferences().getStartModeIndex()));
                            },
                            [&] { order.push_back("version check"); }});
        // The clock has not moved yet, so the version check ran inside startApp while the root
        // view is still waiting for its 100 ms.
        EXPECT_EQ(order, std::vector<std::string>{"version check"}) << "started at once, not waited for";
        h.clock.advance(100ms);
        EXPECT_EQ(order, (std::vector<std::string>{"version check", "root view languageKey=1 modeIndex=5"}));
    });
}

TEST(StartSequence, TheLightingEnginesListenersHearTheirWorkers) {
    onFreshThread([] {
        ShellHarness h;
        h.start();
        // Zero time is enough: it runs what is already due, here the ports the spawned workers
        // answered with.
        h.clock.advance(0ms);  // the handshakes

        auto& registry = engine::ModeControllerRegistry::instance();
        for (const char* name : {"SyncMovieGameModeController", "MusicModeController", "SceneModeController",
                                 "ColorModeController"}) {
            EXPECT_NE(registry.findModeController(name), nullptr) << name;
        }

        h.runtime.sendFromWorker("AudioFftThread", 1234);
        std::vector<int> keyResults;
        // The handler can be set after the audio message was sent, since nothing is delivered
        // until the clock is advanced below.
        registry.gameController().setKeyResultHandler([&](int result) { keyResults.push_back(result); });
        h.runtime.sendFromWorker("KeyBoardMouseTaskThread", 7);
        h.clock.advance(0ms);
        // The two numbers differ so that a value reaching the wrong controller would show.
        EXPECT_EQ(registry.musicController().level(), 1234) << "\"MusicController\" listens to the audio worker";
        EXPECT_EQ(keyResults, std::vector<int>{7}) << "\"GameController\" listens to the key worker";
    });
}

TEST(StartSequence, AKeyResultStartsTheKeyEffectOfAProductInGameMode) {
    onFreshThread([] {
        ShellHarness h;
        h.start();
        h.clock.advance(0ms);  // the handshakes
        auto product = std::make_shared<model::ProductModel>();
        product->type = 9;
        product->port = "COM3";
        model::GameKeyModel binding;
        binding.keys = {65};
        // The worker reports only this number, and it is what ties its message to the binding; 8
        // below matches nothing.
        binding.result = 7;
        binding.effect.colorRgbs = {model::RgbColor{255, 0, 0}};
        model::GameModel game;
        game.gameKeyModelList = {binding};
        product->modeAttribute.modeKey = model::kModeGame;
        product->modeAttribute.gameSettings.gameModel = game;
        // Added after the start, so the key result has to be matched against the products present
        // when it arrives.
        h.products.products->push_back(product);

        const auto& effects = *engine::ModeControllerRegistry::instance().services().effects;
        // The result that matches nothing goes first, while no effect is running; sent after 7, it
        // could not show that it starts none.
        h.runtime.sendFromWorker("KeyBoardMouseTaskThread", 8);
        h.clock.advance(0ms);
        EXPECT_FALSE(effects.isKeyEffectRunning(product->getIdentityID())) << "no binding has result 8";
        h.runtime.sendFromWorker("KeyBoardMouseTaskThread", 7);
        h.clock.advance(0ms);
        EXPECT_TRUE(effects.isKeyEffectRunning(product->getIdentityID())) << "the binding of result 7 lights";
    });
}

TEST(StartSequence, InstallingTheEngineAfterItWasBuiltIsAnError) {
    onFreshThread([] {
        ShellHarness h;
        h.start();
        auto& registry = engine::ModeControllerRegistry::instance();
        // The controllers keep the services they were built over: new ones would reach nobody.
        EXPECT_THROW(engine::ModeControllerRegistry::install(registry.services()), std::logic_error);
        // The failed install must leave the same registry object in place, not merely some
        // registry.
        EXPECT_EQ(&engine::ModeControllerRegistry::instance(), &registry);
    });
    // No harness here: what the first thread installed does not carry over to this one.
    onFreshThread([] {
        EXPECT_THROW(engine::ModeControllerRegistry::instance(), std::logic_error) << "nothing installed";
    });
}

}  // namespace
}  // namespace luxa::shell::test
