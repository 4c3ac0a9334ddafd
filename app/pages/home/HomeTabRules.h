#pragma once
// The home page's mode tabs as data, and the rules that decide which tab a
// selection gets and what a tab tap does. Pure functions over the product
// manager, tested without widgets.

#include <memory>
#include <string>
#include <vector>

#include "model/PreferencesService.h"
#include "model/ProductManager.h"

namespace luxa::pages {

inline constexpr int kSpecialTab = 7;
inline constexpr int kModeTabCount = model::kModeTabCount;

struct ModeTab {
    int index = 0;         // the stored mode index, 0 to 7
    std::string textKey;   // label key and icon name
    std::string pageName;  // the page the tab shows
    bool arrow = false;    // the selected tab shows an arrow (special only)
};

// The tab records in page-view order: the special tab first, then 0 to 6.
// A tab's position is 0 for the special tab and index + 1 for the others.
const std::vector<ModeTab>& modeTabRecords();
int positionOfTab(int tabIndex);  // -1 for an index that is no tab

// Product types with a page of their own under the special tab.
bool isSpecialProductType(int productType);

bool hasSpecialProduct(const model::ProductManager& products);
// 7 when one wireless manager without bound sub-devices is selected, else -1.
int specialTabForEmptyHub(const model::ProductManager& products);

// What a tap on a mode tab does.
enum class TabTapAction {
    switchTab,              // switch to the tapped tab
    zeroTipCancelOnly,      // the "wirelessZeroTip" dialog; the tab stays
    zeroTipWithGoToSetting  // the dialog with "cancel" (switch) and "goToSetting"
};

struct TabTapFacts {
    bool managers = false;      // a wireless manager is among the selection
    bool onlyManagers = false;  // every selected product is a wireless manager
    bool noSubdevices = true;   // no selected manager has a bound sub-device
    int currentTab = 0;
};

TabTapFacts tabTapFacts(const model::ProductManager& products, int currentTab);
TabTapAction decideTabTap(const TabTapFacts& facts, int tappedTab);

}  // namespace luxa::pages
