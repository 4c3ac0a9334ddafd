// The settings home as widgets, offscreen, over temporary files: a click on a
// tab shows its page, a switch click lands in config.json, and a game added
// through the add button gets its row with working controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <fstream>

#include "FakeScheduler.h"
#include "OffscreenApp.h"
#include "TempDir.h"
#include "model/ConfigStores.h"
#include "pages/placeholders/PlaceholderPages.h"
#include "pages/settings/RegisterSettingsPages.h"
#include "pages/settings/widgets/GamePreferencesPage.h"
#include "pages/settings/widgets/GeneralPreferencesPage.h"
#include "pages/settings/widgets/SettingHomePage.h"
#include "pages/settings/widgets/ToggleSwitch.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

TEST(SettingsWidgets, TabsSwitchesAndAGameRowWorkByClicks) {
    luxa::test::offscreenApp();
    shell::UiScale::forThisThread().setScreen(1920, 1080, 1);
    shell::UiScale::forThisThread().computeWindowSize();
    luxa::test::TempDir dir;
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "assets");
    std::ofstream(dir / "user" / "config.json") << "{}";
    std::ofstream(dir / "assets" / "gameKeyConfig.json")
        << R"({"game":[{"id":1,"name":"MOBA","gameKeyModelList":[]},{"id":2,"name":"FPS","gameKeyModelList":[]}]})";
    model::ConfigStores stores(model::ConfigFolders{dir / "user", dir / "assets"});

    registerPlaceholderPages();
    registerSettingsPages();
    FakeScheduler clock;
    shell::LanguageState language{1};
    shell::PageContext context{language, clock};
    context.services.stores = &stores;
    context.services.preferences = &stores.preferences();

    SettingHomePage home(context);
    home.resize(1280, 720);
    home.show();
    home.showPage();
    clock.advance(100ms);
    auto* stack = home.findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentIndex(), 0);

    // A background-lighting switch, clicked.
    auto* general = dynamic_cast<GeneralPreferencesPage*>(home.tabPage(0));
    ASSERT_NE(general, nullptr);
    ToggleSwitch* gameLight = general->switchOf(GeneralSwitch::gameLight);
    ASSERT_NE(gameLight, nullptr);
    QTest::mouseClick(gameLight, Qt::LeftButton);
    EXPECT_TRUE(gameLight->isOn());
    EXPECT_TRUE(stores.preferences().isGiveLightToGameMode());

    // The game preferences tab, by a click on its tab.
    QTest::mouseClick(reinterpret_cast<QWidget*>(home.tabButton(1)), Qt::LeftButton);
    EXPECT_EQ(home.homeState().currentTab(), 1);
    EXPECT_EQ(stack->currentIndex(), 1);
    auto* games = dynamic_cast<GamePreferencesPage*>(home.tabPage(1));
    ASSERT_NE(games, nullptr);

    // An add with a scripted file choice; the icon comes from the real procwatch.
    const std::string exe = (dir / "mygame.exe").string();
    std::ofstream(exe) << "#!/bin/sh\n";
    games->gameState().setChooseExecutable([exe] { return std::optional<ChosenFile>({exe, "mygame.exe"}); });
    QTest::mouseClick(games->findChild<QPushButton*>("addGame"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(games->gameState().entries().size(), 1u);
    EXPECT_EQ(games->gameState().entries()[0].exeName, "mygame");
    EXPECT_TRUE(std::filesystem::exists(games->gameState().entries()[0].exeImgPath));

    auto* autoGame = games->findChild<ToggleSwitch*>("autoGame");
    ASSERT_NE(autoGame, nullptr);
    QTest::mouseClick(autoGame, Qt::LeftButton);
    auto* dropdown = games->findChild<QComboBox*>("gameDropdown");
    ASSERT_NE(dropdown, nullptr);
    ASSERT_EQ(dropdown->count(), 2);
    emit dropdown->activated(1);
    const auto stored = stores.gamePreferencesStore().parseGamePreferences();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].isAutoGame);
    EXPECT_EQ(stored[0].gameModeId, 2);

    QTest::mouseClick(games->findChild<QPushButton*>("deleteGame"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(stores.gamePreferencesStore().parseGamePreferences().empty());
    stores.gamePreferencesStore().flush();
    stores.preferencesStore().flush();
}

}  // namespace
}  // namespace luxa::pages
