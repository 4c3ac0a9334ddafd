/*
 * Decides which top page is chosen and what follows from it. A tab choice first writes the index
 * into the shared device selection, then asks the switcher, whose shown callback comes back
 * through onPageShown to redraw and let the home page choose its mode tab. Device list changes and
 * auto-games enter the same path.
 */
#include "shell/frame/MainPageState.h"

#include "model/LinkedGroup.h"

namespace luxa::shell {

const std::vector<std::string>& MainPageState::topPageNames() {
    static const std::vector<std::string> names{"SelectProductPage", "HomePage", "SettingHomePage"};
    return names;
}

MainPageState::MainPageState(MainPageParts parts, TopPageSwitcher& switcher)
    : parts_(std::move(parts)), switcher_(switcher), timers_(parts_.scheduler) {}

void MainPageState::init() {
    timers_.afterReplacing("splash", kSplashTime, [this] {
        // Cleared before the rebuild, because the frame removes its splash widget only once
        // splash() is false.
        splash_ = false;
        run(parts_.rebuild);
        timers_.after(kAdminCheckDelay, [this] { run(parts_.checkAdminLocation); });
    });
    run(parts_.armUpdateOffer);
    setTopPageIndex("SelectProductPage");
}

void MainPageState::endSplash() {
    // The administrator check is scheduled inside this timer's callback, so cancelling the timer
    // drops it too.
    timers_.cancel("splash");
    splash_ = false;
}

bool MainPageState::hasProducts() const {
    if (parts_.devices.deviceListEmpty()) return false;
    // A linked group counts as a product by itself; the current product matters only without one.
    if (parts_.products.selection().isLinkage) return true;
    const auto product = parts_.products.currentProduct();
    return product != nullptr && product->getIdentityID() != model::kNoDeviceId;
}

std::vector<std::string> MainPageState::visibleNames() const {
    std::vector<std::string> names;
    const bool home = hasProducts();
    for (const std::string& name : topPageNames()) {
        if (name != "HomePage" || home) names.push_back(name);
    }
    return names;
}

void MainPageState::onClickTabView(const std::string& name, bool force) {
    // Checked first, so a name the switcher doesn't know leaves the stored index as it was.
    if (switcher_.indexOf(name) < 0) return;
    setTopPageIndex(name);
    switcher_.switchTo(name, force);
}

void MainPageState::setTopPageIndex(const std::string& name) {
    int& index = parts_.products.selection().topPageIndex;
    // The settings page keeps the stored index: going from "HomePage" (1) to "SettingHomePage"
    // leaves it at 1. An unknown name stores -2.
    if (name == "SelectProductPage") index = 0;
    else if (name == "HomePage") index = 1;
    else if (name != "SettingHomePage") index = -2;
}

void MainPageState::onPageShown(int index, bool same) {
    run(parts_.rebuild);
    if (same) {
        // Forced onto the page already shown: the home page re-chooses its tab.
        if (switcher_.pages()[static_cast<std::size_t>(index)].name == "HomePage") run(parts_.selectInitialModeTab);
    } else if (hasProducts()) {
        run(parts_.selectInitialModeTab);
    }
}

void MainPageState::onProductListChanged() {
    model::DeviceSelectionState& selection = parts_.products.selection();
    bool missing = false;
    if (selection.isLinkage) {
        missing = parts_.devices.deviceListEmpty();
    } else {
        const auto product = parts_.products.currentProduct();
        missing = product == nullptr || product->getIdentityID() == model::kNoDeviceId;
    }
    if (missing) {
        // Reset before the tabs close and the page switches, so the callbacks run below no longer
        // find a linked group or a chosen device.
        selection.isLinkage = false;
        selection.selectedId = model::kNoDeviceId;
        run(parts_.closeAllModeTabs);
        onClickTabView("SelectProductPage", false);
    } else {
        timers_.afterReplacing("linkedReselect", kLinkedReselectDelay, [this] {
            // Asked again when the timer fires, since the group may have been left or another page
            // shown in the meantime.
            if (parts_.products.selection().isLinkage && switcher_.currentIndex() == 1) {
                run(parts_.selectInitialModeTab);
            }
        });
    }
    run(parts_.rebuild);
}

void MainPageState::autoGameTrigger(const model::GamePreference& entry) {
    if (parts_.preferences != nullptr) {
        // Stored even when no device is connected, and before the home page is entered below.
        parts_.preferences->saveModeIndex(2);
        parts_.preferences->saveIsGameSyncMusic(entry.isMusicSync);
        parts_.preferences->saveGameId(entry.gameModeId);
    }
    if (!parts_.devices.deviceListEmpty()) {
        enterLinkModeHome();
        run(parts_.rebuild);
    }
}

void MainPageState::enterLinkModeHome() {
    // The group is entered before the switch, because showing the home page chooses a mode tab for
    // the selection. Forcing the switch brings that choice about even when the home page is
    // already shown.
    parts_.products.enterLinkedGroup(parts_.products.products);
    onClickTabView("HomePage", true);
    run(parts_.syncLinkMode);
}

}  // namespace luxa::shell
