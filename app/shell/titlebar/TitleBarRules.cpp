/*
 * Works out the title bar's choices from plain arguments; only a drag keeps state between calls.
 */
#include "shell/titlebar/TitleBarRules.h"

#include "model/ProductModel.h"

namespace luxa::shell {

int litTabIndex(int shownTabs, int allPages, int selectedPageIndex) {
    // With 2 of 3 tabs shown, page 2 lights tab 2 - 1 = 1.
    const int lit = (shownTabs < allPages && selectedPageIndex > 1) ? selectedPageIndex - 1 : selectedPageIndex;
    return (lit >= 0 && lit < shownTabs) ? lit : -1;
}

LogoBlock logoBlockFor(bool linked, std::optional<int> productType) {
    if (linked) return {LogoBlockKind::linked, {}};
    const std::string name = model::productModelName(productType.value_or(-1));
    if (name == "LUXA-Product") return {LogoBlockKind::logoAlone, {}};
    return {LogoBlockKind::logoWithName, name};
}

void WindowDrag::start(desktop::Point pointer, desktop::Point windowPosition) {
    active_ = true;
    grab_ = pointer;
    window_ = windowPosition;
}

desktop::Point WindowDrag::moveTo(desktop::Point pointer) const {
    // The pointer is measured in the window, so windowMoved must follow each move: from window x
    // 100, grab 10 and pointer 15 give 105, where the same screen point reads 10 again.
    return {window_.x + pointer.x - grab_.x, window_.y + pointer.y - grab_.y};
}

CloseAction closeAction(bool isSysTray, bool sysTrayHandleOption, bool trayShown) {
    if (!isSysTray || !sysTrayHandleOption) return CloseAction::exit;
    return trayShown ? CloseAction::hideToTray : CloseAction::minimise;
}

}  // namespace luxa::shell
