#pragma once
// Stand-ins for the pages that are not built yet, under their own page names, so
// that navigation, the page lifecycle and the title bar work end to end. Each is a
// lifecycle page with a state of its own; the home page and the settings home
// page hold their tab pages in a keep-alive view and switch them with the same
// close-then-show-later rule as the real ones. A real page registers its builder
// under the same name and replaces its stand-in.

#include <string>
#include <vector>

namespace luxa::pages {

struct TabPage {
    std::string textKey;   // the tab's label key
    std::string pageName;  // the page's name
};

// The home page's mode tabs and the settings home page's tabs, in order.
const std::vector<TabPage>& modeTabPages();
const std::vector<TabPage>& settingsTabPages();
// Pages reached through the nested hosts' routes.
const std::vector<std::string>& routePageNames();

// Registers a stand-in for every page above and for the three top pages with
// the shell's PageFactory of this thread.
void registerPlaceholderPages();

}  // namespace luxa::pages
