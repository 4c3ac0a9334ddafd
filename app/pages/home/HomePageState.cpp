/*
 * Decides which mode tab is current and drives the tab pages through close and show. Selection,
 * taps and rebuilds lead to switchModeTab, which closes the pages at once and leaves the show to a
 * delayed timer. A tab's index and its position in the record list are different numbers, and
 * positionOfTab converts between them. Pages are borrowed pointers, and null entries are skipped.
 */
#include "pages/home/HomePageState.h"

#include <utility>

namespace luxa::pages {

namespace {
// One shared slot, so a new switch replaces a pending one and a close can cancel it.
constexpr const char* kSwitchSlot = "modeTabSwitch";
}

HomePageState::HomePageState(HomePageParts parts)
    : BasePageState("HomePageState", parts.language, parts.scheduler),
      parts_(std::move(parts)),
      pages_(modeTabRecords().size(), nullptr) {
    const int start = parts_.preferences.getStartModeIndex();
    // A stored start index that matches no record falls back to the first record's tab.
    currentTab_ = positionOfTab(start) >= 0 ? start : modeTabRecords().front().index;
}

HomePageState::~HomePageState() = default;

void HomePageState::setTabPage(int position, shell::LifecyclePage* page) {
    if (position < 0 || static_cast<std::size_t>(position) >= pages_.size()) return;
    pages_[static_cast<std::size_t>(position)] = page;
}

shell::LifecyclePage* HomePageState::pageAt(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(position)];
}

void HomePageState::setHoveredTab(int tab) {
    hoveredTab_ = tab;
    refreshIfMounted();
}

void HomePageState::leaveHoveredTab(int tab) {
    // If the pointer enters tab 3 before tab 2 reports its leave, the late leave for 2 must not
    // clear the hover of 3.
    if (hoveredTab_ != tab) return;
    hoveredTab_ = -1;
    refreshIfMounted();
}

void HomePageState::selectInitialModeTab() {
    int tab = specialTabForEmptyHub(parts_.products);
    // The wish is used up here even when no special product is present, so it cannot affect a
    // later selection.
    if (std::exchange(specialPreferred_, false) && hasSpecialProduct(parts_.products)) tab = kSpecialTab;
    if (tab < 0) {
        // The current device's mode takes precedence; the stored start index serves when there is
        // no mode or it is the null mode.
        const model::ModeAttribute* attribute = parts_.products.currentModeAttribute();
        if (attribute != nullptr && attribute->modeKey != model::kModeNull) {
            tab = parts_.preferences.modeIndexOf(attribute->modeKey);
        } else {
            tab = parts_.preferences.getStartModeIndex();
        }
    }
    rebuildModeTabs(tab);
}

void HomePageState::rebuildModeTabs(int tab) {
    // A negative tab means no choice was made, and the current one is kept.
    if (tab < 0) tab = currentTab_;
    visibleKeys_.clear();
    specialVisible_ = hasSpecialProduct(parts_.products);
    if (specialVisible_) visibleKeys_.push_back(modeTabRecords().front().textKey);
    for (const ModeTab& record : modeTabRecords()) {
        if (record.index != kSpecialTab) visibleKeys_.push_back(record.textKey);
    }
    // The special tab (7) survives only while it is in the bar.
    if (static_cast<std::size_t>(tab) >= visibleKeys_.size()) tab = 0;

    const model::DeviceSelectionState& selection = parts_.products.selection();
    const std::size_t count = parts_.products.products->size();
    // An unchanged selection and product count leave an already current tab running. A change in
    // any of the three forces a close and show, even for the same tab, so the page starts again
    // with the new devices.
    if (rememberedLinked_ == selection.isLinkage && rememberedId_ == selection.selectedId && rememberedCount_ == count) {
        switchModeTab(tab, false);
    } else {
        rememberedLinked_ = selection.isLinkage;
        rememberedId_ = selection.selectedId;
        rememberedCount_ = count;
        switchModeTab(tab, true);
    }
    refreshIfMounted();
}

void HomePageState::switchModeTab(int tab, bool force) {
    if (tab < 0 || tab >= kModeTabCount) return;
    if (!force && tab == currentTab_) return;
    // Also cancels a pending switch, so it must come before the new timer is set.
    closeAllModeTabs();
    timers().afterReplacing(kSwitchSlot, kModeTabShowDelay, [this, tab] {
        const int position = positionOfTab(tab);
        // The page may have gone during the delay; then nothing is shown or stored.
        if (position < 0 || !isMounted()) return;
        currentTab_ = tab;
        if (shell::LifecyclePage* page = pageAt(position)) page->showPage();
        parts_.preferences.saveModeIndex(tab);
        if (onTabShown_) onTabShown_(position);
        refreshIfMounted();
    });
}

void HomePageState::closeAllModeTabs() {
    // A switch still on its way would show a page again after this close.
    timers().cancel(kSwitchSlot);
    for (shell::LifecyclePage* page : pages_) {
        if (page != nullptr) page->closePage();
    }
}

void HomePageState::tapTab(int tab) {
    const TabTapAction action = decideTabTap(tabTapFacts(parts_.products, currentTab_), tab);
    // Without prompts, a tap that would show the tip does nothing.
    if (action == TabTapAction::switchTab || parts_.prompts == nullptr) {
        if (action == TabTapAction::switchTab) switchModeTab(tab, false);
        return;
    }
    if (action == TabTapAction::zeroTipCancelOnly) {
        parts_.prompts->showWirelessZeroTip([] {}, {});
        return;
    }
    parts_.prompts->showWirelessZeroTip(
        [this, tab] {
            // The switch must come first: it returns early when the tab is already current.
            // Setting currentTab_ afterwards marks the tab in the bar at once, ahead of the
            // delayed show.
            switchModeTab(tab, false);
            currentTab_ = tab;
            refreshIfMounted();
        },
        [this] {
            const auto managers = parts_.products.selectedWirelessManagers();
            // Selects the first wireless manager before the special tab is shown; with none, the
            // selection stays as it is.
            if (!managers.empty()) parts_.products.selectedManagerId = managers.front()->getIdentityID();
            switchModeTab(kSpecialTab, true);
            currentTab_ = kSpecialTab;
            refreshIfMounted();
        });
}

void HomePageState::togglePower() {
    powerOn_ = !powerOn_;
    // The request is sent when the new value differs from the products' own state, so a matching
    // state causes no second request.
    if (powerOn_ != parts_.products.isCurrentPowerOn()) {
        language().notifyChanged();
        if (parts_.setPower) parts_.setPower(powerOn_);
    }
    if (powerOn_) {
        int position = currentPosition();
        if (position < 0) position = 0;
        if (shell::LifecyclePage* page = pageAt(position)) {
            // A shown page ignores a second show; closing first restarts its lighting.
            page->closePage();
            page->showPage();
        }
    }
    refreshIfMounted();
}

// Takes the power state afresh from the products, as it may have changed while the page was
// closed.
void HomePageState::onShowPage() { powerOn_ = parts_.products.isCurrentPowerOn(); }

void HomePageState::onClosePage() { closeAllModeTabs(); }

}  // namespace luxa::pages
