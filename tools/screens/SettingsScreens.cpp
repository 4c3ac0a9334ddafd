/*
 * Writes three small JSON settings files into the work folder, opens the config stores on them and
 * draws the settings home page over that data as eight pictures. One helper serves them all: it
 * switches the frame to the settings page, picks a tab, lets the screens' clock run and then
 * applies the picture's own change. The same stores stand behind every picture, so a setting
 * changed for one can still be in force for those drawn after it.
 */
#include "SettingsScreens.h"

#include <filesystem>
#include <fstream>

#include "ScreenKit.h"
#include "model/ConfigStores.h"
#include "pages/settings/RegisterSettingsPages.h"
#include "pages/settings/widgets/AboutAndVersionPages.h"
#include "pages/settings/widgets/GamePreferencesPage.h"
#include "pages/settings/widgets/GeneralPreferencesPage.h"
#include "pages/settings/widgets/SettingHomePage.h"
#include "shell/frame/ShellFrame.h"

namespace luxa::screens {

using namespace luxa::shell;
using namespace luxa::pages;

void renderSettingsScreens(const QString& workFolder, const FrameScreen& frameScreen) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(workFolder.toStdString()) / "settings";
    // The folders come first because an ofstream does not create them. Each stream below is a
    // temporary, so its file is written out and closed at the end of its statement, before the
    // stores are built.
    fs::create_directories(root / "user" / "activeExe");
    fs::create_directories(root / "assets");
    std::ofstream(root / "user" / "config.json")
        << R"({"languageKey": 1, "isStartAppSyncKey": true, "isStartAppLightKey": true, "isSysTray": true})";
    std::ofstream(root / "assets" / "gameKeyConfig.json")
        << R"({"game":[{"id":1,"name":"MOBA","gameKeyModelList":[]},{"id":2,"name":"FPS","gameKeyModelList":[]}]})";
    std::ofstream(root / "user" / "gamePreferencesConfig.json")
        << R"({"gamePreferences":[{"exeName":"StarRacer","exeImgPath":"","isAutoGame":true,"speedRate":0.65,)"
           R"("gameModeId":2,"isMusicSync":false},{"exeName":"dungeon-quest","exeImgPath":"","isAutoGame":false,)"
           R"("speedRate":0.65,"gameModeId":0,"isMusicSync":true}]})";
    model::ConfigStores stores(model::ConfigFolders{root / "user", root / "assets"});
    // Holds plain pointers into `stores`, which therefore has to outlive every frame drawn with
    // it.
    FrameSetup setup;
    setup.pages.stores = &stores;
    setup.pages.preferences = &stores.preferences();

    // The settings top page with tab `tab`, then `arrange`.
    auto settingsScreen = [&](const QString& name, int tab, const std::function<void(SettingHomePage&)>& arrange) {
        frameScreen(
            name,
            [&](shell::ShellFrame& frame) {
                frame.switcher().switchTo("SettingHomePage");
                runEvents(200);
                auto* home = required(
                    dynamic_cast<SettingHomePage*>(frame.topPage(frame.switcher().indexOf("SettingHomePage"))),
                    "settings page");
                // `required` has already marked the screen as one that cannot be drawn, so leaving
                // early is enough to make it fail.
                if (home == nullptr) return;
                if (tab != 0) home->homeState().switchSettingTab(tab);
                runEvents(1000);  // the lists slide in
                if (arrange) arrange(*home);
            },
            setup);
    };
    // The empty braces make an empty function, which the helper tests for before calling.
    settingsScreen("settings-general", 0, {});
    settingsScreen("settings-general-tray-question", 0, [](SettingHomePage& home) {
        if (auto* page = required(dynamic_cast<GeneralPreferencesPage*>(home.tabPage(0)), "general settings")) {
            page->generalState().toggle(GeneralSwitch::tray, true);
        }
        runEvents(400);
    });
    settingsScreen("settings-game-preferences", 1, {});
    settingsScreen("settings-about", 3, {});
    for (const char* status : {"alreadyUpdate", "newVersionUpdate", "loading", "checkFailed"}) {
        settingsScreen(QString("settings-version-%1").arg(status), 2, [status](SettingHomePage& home) {
            // The status as the update check sets it.
            if (auto* page = required(dynamic_cast<VersionUpdatePage*>(home.tabPage(2)), "version page")) {
                page->versionState().showStatusForScreens(status);
            }
            runEvents(50);
        });
    }
    // Both flushes come after the last picture, while the stores still exist.
    stores.preferencesStore().flush();
    stores.gamePreferencesStore().flush();
}

}  // namespace luxa::screens
