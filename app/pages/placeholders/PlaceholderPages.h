#pragma once
// Stand-in pages under the program's page names, left for the screens tool
// only, which still registers them before the real pages; the program and the
// tests register the real pages alone (registerProgramPages). Each is a
// lifecycle page with a state of its own; the home page and the settings home
// page hold their tab pages in a keep-alive view.

#include <string>
#include <vector>

#include "pages/settings/SettingsTabs.h"

namespace luxa::pages {

// The home page's mode tabs, in order.
const std::vector<TabPage>& modeTabPages();
// Pages reached through the nested hosts' routes.
const std::vector<std::string>& routePageNames();

// Registers a stand-in for every page above and for the three top pages with
// the shell's PageFactory of this thread.
void registerPlaceholderPages();

}  // namespace luxa::pages
