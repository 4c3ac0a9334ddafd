/*
 * Forwards showing and closing to the tab pages and keeps the current and hovered tab indexes. The
 * page view is moved through jumpTo_, and both it and the pages may still be unset.
 */
#include "pages/settings/SettingHomeState.h"

#include "pages/settings/SettingsTabs.h"

namespace luxa::pages {

SettingHomeState::SettingHomeState(shell::PageContext& context)
    : BasePageState("SettingHomePageState", context.language, context.scheduler) {}

shell::LifecyclePage* SettingHomeState::page(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

void SettingHomeState::switchSettingTab(int index) {
    if (index == currentTab_ || index < 0 || static_cast<std::size_t>(index) >= settingsTabPages().size()) return;
    if (auto* left = page(currentTab_)) left->closePage();
    if (auto* shown = page(index)) shown->showPage();
    currentTab_ = index;
    if (jumpTo_) jumpTo_(index);
    refreshIfMounted();
}

void SettingHomeState::hoverTab(int index) {
    hoveredTab_ = index;
    refreshIfMounted();
}

void SettingHomeState::leaveTab(int index) {
    // Clears only its own hover: if tab 2 is entered before tab 1 reports its leave, tab 2 stays
    // hovered.
    if (hoveredTab_ == index) hoveredTab_ = -1;
    refreshIfMounted();
}

void SettingHomeState::onShowPage() {
    if (jumpTo_) jumpTo_(currentTab_);
    // currentTab_ is read when the timer runs, so a tab switch made during the delay decides which
    // page is shown.
    timers().afterReplacing("show", kSettingTabShowDelay, [this] {
        if (auto* shown = page(currentTab_)) shown->showPage();
    });
}

void SettingHomeState::onClosePage() {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i] != nullptr) pages_[i]->closePage();
    }
}

}  // namespace luxa::pages
