// Game mode with the real program, the real key hook and a simulated light bar: a
// key pressed on the desktop (through XTEST, as a keyboard would) lights its
// binding's effect on the bar, and the keys of a deleted own game light nothing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "ChildProcess.h"
#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "PaintedScreen.h"
#include "SimulatedBars.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kXdotool = "/usr/bin/xdotool";

// One own game, id 50, whose K (75) breathes the whole bar green.
constexpr int kOwnGameId = 50;
const char* const kOwnGames = R"({"game": [{"id": 50, "name": "Mine", "gameKeyModelList": [
  {"keys": [75], "result": 5001, "isKeyboard": true,
   "KeyMouseEffect": {"colorRgbs": [{"r": 0, "g": 255, "b": 0}, {"r": 0, "g": 255, "b": 0}],
                      "colorTemplate": "AllOneStaticColorTemplate",
                      "effectTransform": "BreatheLightKeyTemplate", "speed": 70}}]}]})";

// A black screen: the screen part of game mode then leaves the lamps dark, and
// whatever lights them comes from a key.
RegionColours blackScreen() { return RegionColours{}; }

void pressKey(const LuxaSession& luxa, const std::string& key) {
    ChildProcess::Options options;
    options.arguments = {"key", key};
    options.environment = {{"DISPLAY", luxa.displayName()}};
    ChildProcess tool(kXdotool, options);
    EXPECT_EQ(tool.waitForExit(10s), std::optional<int>(0)) << "xdotool key " << key;
}

// Whether a colour frame after the first `from` frames has a lamp whose letter
// (see lampLetters) passes `wanted`.
template <class Letter>
bool lampSince(const devsim::DeviceSimulator& bar, std::size_t from, Letter wanted) {
    const auto frames = bar.receivedFrames();
    for (std::size_t i = from; i < frames.size(); ++i) {
        if (frames[i].size() <= 2 || frames[i][2] != device::command::kColor) continue;
        const std::string letters = lampLetters(frames[i]);
        if (std::any_of(letters.begin(), letters.end(), wanted)) return true;
    }
    return false;
}

auto is(char letter) {
    return [letter](char c) { return c == letter; };
}
bool lit(char c) { return c != '.'; }

// Presses `key` until a frame after the press has a lamp the letter test passes:
// the key hook starts with game mode, a little after the page shows.
template <class Letter>
bool pressUntilLit(LuxaSession& luxa, const devsim::DeviceSimulator& bar, const std::string& key, Letter wanted) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::size_t from = bar.receivedFrames().size();
        pressKey(luxa, key);
        if (luxa.waitUntil([&] { return lampSince(bar, from, wanted); }, 3s)) return true;
    }
    return false;
}

class GamePagesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kXdotool)) GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh)";
        bar_.runInBackground();
    }

    // The game tab on the home page (reached by the bar's tile, unless the start
    // preference lit the bars), the game page; the window in the middle of a
    // black screen.
    void openGamePage(LuxaSession& luxa, bool byTile = true) {
        ASSERT_TRUE(luxa.started()) << luxa.error();
        luxa.window()->move(320, 180);
        ASSERT_TRUE(paintScreen(blackScreen()));
        if (byTile) {
            ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s)) << "the bar's tile\n" << luxa.errorLog();
        }
        ASSERT_NE(luxa.waitFor("HomePage", 30s), nullptr) << luxa.errorLog();
        ASSERT_TRUE(luxa.clickWhenShown("ModeTab-gameMode", 10s));
        ASSERT_NE(luxa.waitFor("GamePage", 10s), nullptr) << luxa.errorLog();
    }

    devsim::DeviceSimulator bar_{devsim::DeviceProfile::lightBar()};
};

// The first built-in game (MOBA): R breathes the bar red.
void expectTheBuiltInGameLightsR(LuxaSession& luxa, const devsim::DeviceSimulator& bar) {
    EXPECT_TRUE(pressUntilLit(luxa, bar, "r", is('R'))) << "last frame: " << lastLampLetters(bar) << "\n"
                                                        << luxa.errorLog();
    // The preferences file is written in the background.
    EXPECT_TRUE(luxa.waitUntil([&] { return luxa.savedPreferences().value("gameId", -1) == 1; }, 10s))
        << luxa.savedPreferences().dump();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

TEST_F(GamePagesEndToEnd, AKeyOfTheBuiltInGameLightsItsEffect) {
    LuxaSession luxa({{bar_.portPath()}, {{"isGameInitTip", false}}});
    openGamePage(luxa);
    if (HasFatalFailure()) return;
    expectTheBuiltInGameLightsR(luxa, bar_);
}

TEST_F(GamePagesEndToEnd, AKeyOfTheBuiltInGameLightsTheLinkedGroupLitAtStart) {
    LuxaSession luxa({{bar_.portPath()}, {{"isGameInitTip", false}, {"isStartAppLightKey", true}}});
    openGamePage(luxa, false);
    if (HasFatalFailure()) return;
    expectTheBuiltInGameLightsR(luxa, bar_);
}

TEST_F(GamePagesEndToEnd, TheKeysOfADeletedOwnGameLightNothing) {
    LuxaStart start({bar_.portPath()}, {{"isGameInitTip", false}, {"gameId", kOwnGameId}});
    start.userFiles = {{"gameKeyConfig.json", kOwnGames}};
    LuxaSession luxa(std::move(start));
    openGamePage(luxa);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(pressUntilLit(luxa, bar_, "k", is('G'))) << "the own game works before its deletion\n"
                                                    << "last frame: " << lastLampLetters(bar_) << "\n"
                                                    << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("deleteGame", 10s)) << "the own game is selected";
    // The game before it (the last built-in one, id 3) takes over: A breathes a
    // light blue.
    ASSERT_TRUE(luxa.waitUntil([&] { return luxa.savedPreferences().value("gameId", -1) == 3; }, 10s));
    const auto ownGameStored = [&] {
        const auto stored = nlohmann::json::parse(readFile(luxa.userFile("gameKeyConfig.json")), nullptr, false);
        if (!stored.is_object() || !stored.contains("game") || !stored["game"].is_array()) return true;
        return std::any_of(stored["game"].begin(), stored["game"].end(),
                           [](const auto& game) { return game.value("id", -1) == kOwnGameId; });
    };
    EXPECT_TRUE(luxa.waitUntil([&] { return !ownGameStored(); }, 10s))
        << readFile(luxa.userFile("gameKeyConfig.json"));

    // The green breath of the earlier press ends; then K, and A to know the
    // presses got through: nothing green may come between them.
    ASSERT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar_).find('G') == std::string::npos; }, 30s));
    const std::size_t beforeK = bar_.receivedFrames().size();
    pressKey(luxa, "k");
    EXPECT_TRUE(pressUntilLit(luxa, bar_, "a", lit)) << "last frame: " << lastLampLetters(bar_);
    EXPECT_FALSE(lampSince(bar_, beforeK, is('G'))) << "a deleted game's key lit the bar";
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

}  // namespace
}  // namespace luxa::test
