// The settings with the real program and a simulated light bar: a game added on
// the game preferences page with automatic game mode on switches the program to
// game mode when the game starts, and the bar lights in game mode.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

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

// Types `path` into the program's file dialog once it opens (the dialog runs its
// own event loop inside the click that opened it).
void answerTheFileDialogWith(const fs::path& path) {
    auto* poll = new QTimer(qApp);
    auto typed = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [poll, path, typed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        fprintf(stderr, "DBG modal %p active %s\n", (void*)QApplication::activeModalWidget(), QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "-");
        if (dialog == nullptr) return;
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (*typed || name == nullptr) {
            // Typing did not take: choose the file as the dialog's own code would.
            poll->stop();
            poll->deleteLater();
            dialog->selectFile(QString::fromStdString(path.string()));
            static_cast<QDialog*>(dialog)->accept();
            return;
        }
        *typed = true;
        QTest::keyClicks(name, QString::fromStdString(path.string()));
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start(50);
}

const nlohmann::json* onlyGamePreference(const nlohmann::json& entries) {
    return entries.is_array() && entries.size() == 1 ? &entries[0] : nullptr;
}

TEST(SettingsEndToEnd, AGameAddedWithAutomaticGameModeSwitchesToGameModeWhenItStarts) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa({{bar.portPath()}, {{"languageKey", 1}}});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    luxa.window()->move(320, 180);
    ASSERT_TRUE(paintScreen(redRightBlueLeftYellowTop()));
    const std::string gameName = "luxa-e2e-game";
    const fs::path game = installGame(luxa.workDir() / "games", gameName);

    ASSERT_TRUE(luxa.clickWhenShown("Tab-SettingHomePage", 30s)) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("gamePreference", 30s));
    QWidget* add = luxa.waitFor("addGame", 30s);
    ASSERT_NE(add, nullptr);
    answerTheFileDialogWith(game);
    luxa.click(add);
    const auto stored = [&] {
        return nlohmann::json::parse(readFile(luxa.userFile("gamePreferencesConfig.json")), nullptr, false);
    };
    ASSERT_TRUE(luxa.waitUntil([&] { return onlyGamePreference(stored()) != nullptr; }, 30s))
        << "the game was not added: " << stored().dump() << "\n" << luxa.errorLog();
    EXPECT_EQ((*onlyGamePreference(stored()))["exeName"], gameName);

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
            const auto* entry = onlyGamePreference(stored());
            return entry != nullptr && entry->value("isAutoGame", false) && entry->value("gameModeId", -1) == gameId;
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
