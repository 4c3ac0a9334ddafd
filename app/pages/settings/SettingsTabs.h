#pragma once
// The settings home's tabs, in order.

#include <string>
#include <vector>

namespace luxa::pages {

struct TabPage {
    std::string textKey;   // the tab's label key
    std::string pageName;  // the page the tab shows
};

const std::vector<TabPage>& settingsTabPages();

}  // namespace luxa::pages
