#pragma once
// The title bar's decisions, without a widget: which tab is lit, what the logo
// block shows, where a drag moves the window and what the close button does.

#include <optional>
#include <string>

#include "desktop/DesktopServices.h"

namespace luxa::shell {

// With fewer tabs shown than top pages (the home page left out), the pages after
// the gap light the tab one to the left. -1 when no tab is lit.
int litTabIndex(int shownTabs, int allPages, int selectedPageIndex);

enum class LogoBlockKind { linked, logoAlone, logoWithName };
struct LogoBlock {
    LogoBlockKind kind = LogoBlockKind::logoAlone;
    std::string modelName;  // for logoWithName
};
// `productType`: the current product's type, none without one.
LogoBlock logoBlockFor(bool linked, std::optional<int> productType);

// Dragging the bar: the grab point stays where the pointer went down (in window
// coordinates); each move shifts the window by the pointer's offset from it.
class WindowDrag {
public:
    void start(desktop::Point pointer, desktop::Point windowPosition);
    // The window's new top-left corner for a pointer at `pointer`.
    desktop::Point moveTo(desktop::Point pointer) const;
    void windowMoved(desktop::Point windowPosition) { window_ = windowPosition; }
    bool active() const { return active_; }
    void end() { active_ = false; }

private:
    bool active_ = false;
    desktop::Point grab_;
    desktop::Point window_;
};

// Close to the tray only when the tray is asked for and one is there to bring
// the window back; asked for without one, the window is minimised instead of
// being hidden beyond reach.
enum class CloseAction { hideToTray, minimise, exit };
CloseAction closeAction(bool isSysTray, bool sysTrayHandleOption, bool trayShown);

}  // namespace luxa::shell
