// The settings with the real program and a simulated light bar: a game just added
// (its entry as the add writes it), set on the game preferences page to turn game
// mode on by itself and to use a game's keys, switches the program to game mode
// when it starts, and the bar lights in game mode.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "PaintedScreen.h"
#include "SimulatedBars.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A native game: a copy of a program that waits, under the game's own name.
fs::path installGame(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    const fs::path game = folder / name;
    fs::copy_file("/bin/sleep", game, fs::copy_options::overwrite_existing);
    fs::permissions(game, fs::perms::owner_all);
    return game;
}

// The game preferences file as the page writes it when the game has just been
// added (the file dialog that adds it is the system's, not the program's): no
// automatic game mode yet, no game chosen, and no icon (the watch must not need one).
std::string justAdded(const std::string& exeName) {
    return nlohmann::json{{"gamePreferences",
                           {{{"exeName", exeName}, {"exeImgPath", ""}, {"isAutoGame", false}, {"speedRate", 0.65},
                             {"gameModeId", 0}, {"isMusicSync", false}}}}}
        .dump();
}

// The one stored entry (null when there is not exactly one).
nlohmann::json onlyGamePreference(const nlohmann::json& entries) {
    return entries.is_array() && entries.size() == 1 ? entries[0] : nlohmann::json();
}

TEST(SettingsEndToEnd, AGameAddedWithAutomaticGameModeSwitchesToGameModeWhenItStarts) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    const std::string gameName = "luxa-e2e-game";
    LuxaStart start{{bar.portPath()}, {{"languageKey", 1}}};
    start.userFiles = {{"gamePreferencesConfig.json", justAdded(gameName)}};
    LuxaSession luxa(std::move(start));
    ASSERT_TRUE(luxa.started()) << luxa.error();
    luxa.window()->move(320, 180);
    ASSERT_TRUE(paintScreen(redRightBlueLeftYellowTop()));
    const fs::path game = installGame(luxa.workDir() / "games", gameName);
    const auto stored = [&] {
        const auto file = nlohmann::json::parse(readFile(luxa.userFile("gamePreferencesConfig.json")), nullptr, false);
        return file.is_object() && file.contains("gamePreferences") ? file["gamePreferences"] : nlohmann::json();
    };

    // The bar is known (a game start with no device only chooses the mode).
    ASSERT_NE(luxa.waitFor("productTile", 30s), nullptr) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("Tab-SettingHomePage", 30s)) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("gamePreference", 30s));
    // Automatic game mode on, and a game of the list for its keys.
    ASSERT_TRUE(luxa.clickWhenShown("autoGame", 30s));
    auto* games = qobject_cast<QComboBox*>(luxa.waitFor("gameDropdown", 30s));
    ASSERT_NE(games, nullptr);
    ASSERT_GE(games->count(), 2);
    games->setFocus();
    QTest::keyClick(games, Qt::Key_Down);
    const int gameId = games->currentData().toInt();
    ASSERT_TRUE(luxa.waitUntil(
        [&] {
            const nlohmann::json entry = onlyGamePreference(stored());
            return entry.is_object() && entry.value("isAutoGame", false) && entry.value("gameModeId", -1) == gameId;
        },
        30s))
        << stored().dump();
    EXPECT_EQ(colourFrameCount(bar), 0u) << "no lights before the game starts";

    ChildProcess::Options options;
    options.arguments = {"120"};
    ChildProcess running(game, options);
    EXPECT_TRUE(luxa.waitUntil(
        [&] {
            const nlohmann::json preferences = luxa.savedPreferences();
            return preferences.value("modeIndex", -1) == 2 && preferences.value("gameId", -1) == gameId;
        },
        30s))
        << luxa.savedPreferences().dump() << "\n" << luxa.errorLog();
    EXPECT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == paintedDefaultBar(); }, 30s))
        << "game mode lights the bar from the screen; last frame: " << lastLampLetters(bar) << "\n"
        << luxa.errorLog();
    running.kill();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

}  // namespace
}  // namespace luxa::test
