/*
 * Decides which mode tab suits the selected products and what a tap on a tab does. The table of
 * tab records fixes the page order, and positionOfTab() searches it. For a tap, tabTapFacts()
 * first reduces the product manager to plain facts, then decideTabTap() picks the action from
 * those facts alone. Single and linked selections are read differently: the current product for
 * one, the linked group's device list for the other.
 */
#include "pages/home/HomeTabRules.h"

#include <algorithm>

#include "model/ProductModel.h"

namespace luxa::pages {

namespace {

bool isManager(const std::shared_ptr<model::ProductModel>& product) {
    return std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(product) != nullptr;
}

// The list stays owned by the linked group, so the pointer must not outlive it. Null means there
// is no group or no list.
const model::ProductList* linkedDevices(const model::ProductManager& products) {
    if (products.linkedGroup == nullptr || products.linkedGroup->devices == nullptr) return nullptr;
    return products.linkedGroup->devices.get();
}

}  // namespace

const std::vector<ModeTab>& modeTabRecords() {
    static const std::vector<ModeTab> records{
        {7, "special", "SpecialProductHomePage", true},  {0, "syncMode", "SyncPage", false},
        {1, "movieMode", "MoviePage", false},            {2, "gameMode", "GamePageNavigation", false},
        {3, "whiteMode", "WhitePage", false},            {4, "colorMode", "ColorPage", false},
        {5, "sceneMode", "ScenePageNavigation", false},  {6, "musicMode", "MusicPageNavigation", false},
    };
    return records;
}

// 7 gives 0, 0 gives 1 and 6 gives 7, while 8 gives -1, so callers must test the result before
// using it as a position.
int positionOfTab(int tabIndex) {
    const auto& records = modeTabRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].index == tabIndex) return static_cast<int>(i);
    }
    return -1;
}

bool isSpecialProductType(int productType) {
    return productType == model::kProductTypeWirelessManager || productType == model::kProductTypeZavel;
}

bool hasSpecialProduct(const model::ProductManager& products) {
    if (!products.selection().isLinkage) {
        const auto product = products.currentProduct();
        return product != nullptr && isSpecialProductType(product->type);
    }
    const auto* devices = linkedDevices(products);
    if (devices == nullptr) return false;
    return std::any_of(devices->begin(), devices->end(),
                       [](const auto& product) { return product != nullptr && isSpecialProductType(product->type); });
}

// Two managers give -1 even when both are empty, and so does a linked selection.
int specialTabForEmptyHub(const model::ProductManager& products) {
    if (products.selection().isLinkage) return -1;
    const auto managers = products.selectedWirelessManagers();
    return managers.size() == 1 && managers.front()->wirelessDeviceList.empty() ? kSpecialTab : -1;
}

TabTapFacts tabTapFacts(const model::ProductManager& products, int currentTab) {
    TabTapFacts facts;
    facts.currentTab = currentTab;
    facts.managers = products.hasWirelessManagerSelected();
    if (!products.selection().isLinkage) {
        facts.onlyManagers = isManager(products.currentProduct());
    } else if (const auto* devices = linkedDevices(products); devices != nullptr && !devices->empty()) {
        // all_of is true for an empty list, so the branch above requires devices; a null entry
        // counts as no manager.
        facts.onlyManagers = std::all_of(devices->begin(), devices->end(),
                                         [](const auto& product) { return isManager(product); });
    }
    const auto managers = products.selectedWirelessManagers();
    // With no manager selected this is true as well, which is why decideTabTap() tests managers
    // too.
    facts.noSubdevices = std::none_of(managers.begin(), managers.end(),
                                      [](const auto& manager) { return !manager->wirelessDeviceList.empty(); });
    return facts;
}

TabTapAction decideTabTap(const TabTapFacts& facts, int tappedTab) {
    if (facts.managers && facts.noSubdevices) {
        // Only managers and none of them carries a light: no mode can light
        // anything. The special tab, where sub-devices are bound, stays open.
        if (facts.onlyManagers) {
            return tappedTab == kSpecialTab ? TabTapAction::switchTab : TabTapAction::zeroTipCancelOnly;
        }
        // A mixed selection, say a manager without sub-devices linked to a light bar, asks only
        // while tab 7 is shown; from tab 4 the tap just switches.
        if (facts.currentTab == kSpecialTab) return TabTapAction::zeroTipWithGoToSetting;
    }
    return TabTapAction::switchTab;
}

}  // namespace luxa::pages
