/*
 * Tray icon service over QSystemTrayIcon, whose icon exists only between setIcon and remove, while
 * the listener outlasts both.
 */
#pragma once

#include <memory>

#include "desktop/DesktopServices.h"

class QMenu;
class QSystemTrayIcon;

namespace luxa::host {

class QtTrayIcon final : public desktop::TrayIconService {
public:
    QtTrayIcon();
    // Defined in the .cpp because unique_ptr needs the full Qt types to delete them.
    ~QtTrayIcon() override;

    void setIcon(const std::string& iconPath) override;
    void setToolTip(const std::string& text) override;
    void setContextMenu(const std::vector<desktop::TrayMenuItem>& items) override;
    void popUpContextMenu() override;
    void setListener(std::function<void(desktop::TrayEvent, const std::string&)> listener) override;
    void remove() override;
    bool isShown() const override;
    bool isAvailable() const override;

private:
    void ensureIcon();
    void report(desktop::TrayEvent event, const std::string& key);

    std::unique_ptr<QSystemTrayIcon> icon_;
    // Null until setContextMenu is called with an icon in place.
    std::unique_ptr<QMenu> menu_;
    std::function<void(desktop::TrayEvent, const std::string&)> listener_;
};

}  // namespace luxa::host
