#pragma once
// The notification-area icon and its menu ("Show App", a separator, "Exit App").
//
// Made once per run; the icon is set when the tray preference is on and removed
// when it goes off. Building the main page again does not touch a shown icon; a
// language change only relabels the menu. Menu items carry ids from a running
// counter; a click whose id is not in the current menu is ignored.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "desktop/DesktopServices.h"
#include "shell/page/LanguageState.h"
#include "shell/page/PageTimers.h"
#include "shell/window/WindowActions.h"

namespace luxa::shell {

class TrayService {
public:
    static constexpr Millis kMenuDelay{50};
    static constexpr const char* kShowWindow = "SHOW_WINDOW";
    static constexpr const char* kExitApp = "EXIT_APP";
    static constexpr const char* kToolTip = "LUXA";

    // All must outlive the service; `tray` may be null (no tray on this desktop).
    TrayService(desktop::TrayIconService* tray, Scheduler& scheduler, WindowActions& window,
                LanguageState& language, std::filesystem::path iconPath);
    ~TrayService();
    TrayService(const TrayService&) = delete;
    TrayService& operator=(const TrayService&) = delete;

    void applyTrayVisibility(bool visible);
    void setTrayIcon();
    void removeTrayIcon();
    void onTrayEvent(desktop::TrayEvent event, const std::string& itemId);

    // Whether an icon is up to bring a hidden window back.
    bool isShown() const;

private:
    void setMenu();

    desktop::TrayIconService* tray_;
    WindowActions& window_;
    LanguageState& language_;
    std::filesystem::path iconPath_;
    PageTimers timers_;
    bool iconSet_ = false;
    bool menuSet_ = false;
    int nextItemId_ = 0;
    std::map<std::string, std::string> keyById_;  // item id (as text) -> menu key
    std::vector<std::pair<std::string, std::string>> items_;  // (key, id) in menu order
};

}  // namespace luxa::shell
