/*
 * Holds the fixed tab table, built on the first call; a row's position is the index
 * SettingHomeState switches by.
 */
#include "pages/settings/SettingsTabs.h"

namespace luxa::pages {

const std::vector<TabPage>& settingsTabPages() {
    static const std::vector<TabPage> tabs{
        {"general", "GeneralPreferencesPage"},
        {"gamePreference", "GamePreferencesPage"},
        {"versionUpdate", "VersionUpdatePage"},
        {"aboutTervo", "AboutPage"},
    };
    return tabs;
}

}  // namespace luxa::pages
