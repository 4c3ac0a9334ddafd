/*
 * Keeps a tray icon and its menu in step through two flags. Setting the icon schedules the menu, a
 * language change rebuilds a menu already set, and removal clears both flags. Clicks return
 * through the tray's listener, and item ids are mapped back to window actions.
 */
#include "shell/titlebar/TrayService.h"

namespace luxa::shell {

namespace {
constexpr const char* kListenerKey = "TrayService";
}

TrayService::TrayService(desktop::TrayIconService* tray, Scheduler& scheduler, WindowActions& window,
                         LanguageState& language, std::filesystem::path iconPath)
    : tray_(tray), window_(window), language_(language), iconPath_(std::move(iconPath)), timers_(scheduler) {
    if (tray_ != nullptr) {
        tray_->setListener([this](desktop::TrayEvent event, const std::string& id) { onTrayEvent(event, id); });
    }
    language_.addListener(kListenerKey, [this] {
        // A menu still waiting for its delay needs no relabelling: it is translated when it is
        // built.
        if (menuSet_) setMenu();
    });
}

TrayService::~TrayService() {
    language_.removeListener(kListenerKey);
    // The listener captures this object and the tray outlives it, so the callback must be dropped
    // here.
    if (tray_ != nullptr) tray_->setListener({});
}

void TrayService::applyTrayVisibility(bool visible) {
    if (visible) {
        setTrayIcon();
    } else {
        removeTrayIcon();
    }
}

void TrayService::setTrayIcon() {
    if (tray_ == nullptr || iconSet_) return;
    iconSet_ = true;
    tray_->setIcon(iconPath_.string());
    timers_.afterReplacing("menu", kMenuDelay, [this] {
        setMenu();
        tray_->setToolTip(kToolTip);
    });
}

void TrayService::removeTrayIcon() {
    // Cancelled before the early return: a pending callback would still set the tooltip after the
    // icon is gone, as only setMenu checks iconSet_.
    timers_.cancelAll();
    if (tray_ == nullptr || !iconSet_) return;
    iconSet_ = false;
    menuSet_ = false;
    tray_->remove();
}

void TrayService::setMenu() {
    if (tray_ == nullptr || !iconSet_) return;
    if (items_.empty()) {
        // Ids are drawn once; a relabelled menu keeps them.
        for (const char* key : {kShowWindow, kExitApp}) {
            const std::string id = std::to_string(++nextItemId_);
            items_.emplace_back(key, id);
            keyById_[id] = key;
        }
    }
    std::vector<desktop::TrayMenuItem> menu;
    // The indexes rely on the loop order above: 0 shows the window, 1 exits. The list survives
    // removal, so an icon set again reuses ids 1 and 2.
    menu.push_back({items_[0].second, language_.translate("showApplication"), false});
    menu.push_back({"", "", true});
    menu.push_back({items_[1].second, language_.translate("exitApplication"), false});
    tray_->setContextMenu(menu);
    menuSet_ = true;
}

void TrayService::onTrayEvent(desktop::TrayEvent event, const std::string& itemId) {
    switch (event) {
        case desktop::TrayEvent::leftClick:
            window_.showMainWindow();
            return;
        case desktop::TrayEvent::rightClick:
            if (tray_ != nullptr) tray_->popUpContextMenu();
            return;
        case desktop::TrayEvent::menuItemClick: {
            const auto it = keyById_.find(itemId);
            if (it == keyById_.end()) return;
            if (it->second == kShowWindow) window_.showMainWindow();
            if (it->second == kExitApp) window_.exitApp();
            return;
        }
    }
}

// iconSet_ records only that an icon was requested, so the tray's own availability is checked too.
bool TrayService::isShown() const { return tray_ != nullptr && iconSet_ && tray_->isAvailable(); }

}  // namespace luxa::shell
