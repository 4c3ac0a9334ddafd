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
#include "shell/dialogs/DialogOverlay.h"
#include "shell/dialogs/DialogService.h"
#include "time/QtScheduler.h"

namespace luxa::screens {

using namespace luxa::shell;
using namespace luxa::pages;

namespace {

// A settings home in a window of its own, with a dialog overlay over it and the
// dialog service the pages open their dialogs through.
struct SettingsWindow {
    explicit SettingsWindow(const PageContext& shared)
        : overlay(new DialogOverlay(&window)), dialogs(shared.scheduler, *overlay), context(shared) {
        prepareScreenWindow(window);
        overlay->setGeometry(window.rect());
        context.services.dialogs = &dialogs;
        home = new SettingHomePage(context, &window);
        home->setGeometry(window.rect());
        overlay->raise();
    }
    ~SettingsWindow() { delete home; }  // before the service its dialogs use
    QWidget window;
    DialogOverlay* overlay;
    DialogService dialogs;
    PageContext context;
    SettingHomePage* home = nullptr;
};

}  // namespace

void renderSettingsScreens(const QString& workFolder, const std::function<void(QWidget&, const QString&)>& save) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(workFolder.toStdString()) / "settings";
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

    QtScheduler scheduler;
    LanguageState language(1);
    PageContext context{language, scheduler};
    context.services.stores = &stores;
    context.services.preferences = &stores.preferences();
    registerSettingsPages();

    SettingsWindow general(context);
    general.window.show();
    general.home->showPage();
    runEvents(1000);
    save(general.window, "settings-general");
    if (auto* page = dynamic_cast<GeneralPreferencesPage*>(general.home->tabPage(0))) {
        page->generalState().toggle(GeneralSwitch::tray, true);
    }
    runEvents(400);
    save(general.window, "settings-general-tray-question");
    general.dialogs.closeAllDialogs();
    general.window.hide();

    SettingsWindow tabs(context);
    tabs.window.show();
    tabs.home->showPage();
    runEvents(200);
    tabs.home->homeState().switchSettingTab(1);
    runEvents(1000);
    save(tabs.window, "settings-game-preferences");
    tabs.home->homeState().switchSettingTab(3);
    runEvents(200);
    save(tabs.window, "settings-about");
    tabs.home->homeState().switchSettingTab(2);
    runEvents(200);
    if (auto* page = dynamic_cast<VersionUpdatePage*>(tabs.home->tabPage(2))) {
        for (const char* status : {"alreadyUpdate", "newVersionUpdate", "loading", "checkFailed"}) {
            // The status as the update check sets it.
            page->versionState().showStatusForScreens(status);
            runEvents(50);
            save(tabs.window, QString("settings-version-%1").arg(status));
        }
    }
    stores.preferencesStore().flush();
    stores.gamePreferencesStore().flush();
}

}  // namespace luxa::screens
