/*
 * Shows a tray icon with a menu and turns clicks on either into events for one listener. The first
 * setIcon makes the Qt icon; before that, and again after remove, tool tip and menu calls are
 * dropped, so setIcon has to come first. Events pass through report, which looks at the listener
 * at that moment, so it may be set before or after the icon.
 */
#include "QtTrayIcon.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace luxa::host {

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() = default;

void QtTrayIcon::ensureIcon() {
    if (icon_) return;
    icon_ = std::make_unique<QSystemTrayIcon>();
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as a double or middle click, are not passed on.
        if (reason == QSystemTrayIcon::Trigger) report(desktop::TrayEvent::leftClick, {});
        if (reason == QSystemTrayIcon::Context) report(desktop::TrayEvent::rightClick, {});
    });
}

void QtTrayIcon::setIcon(const std::string& iconPath) {
    ensureIcon();
    icon_->setIcon(QIcon(QString::fromStdString(iconPath)));
    icon_->show();
}

void QtTrayIcon::setToolTip(const std::string& text) {
    if (icon_) icon_->setToolTip(QString::fromStdString(text));
}

void QtTrayIcon::setContextMenu(const std::vector<desktop::TrayMenuItem>& items) {
    if (!icon_) return;
    menu_ = std::make_unique<QMenu>();
    for (const auto& item : items) {
        if (item.separator) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(QString::fromStdString(item.label));
        // The handler keeps its own copy, since the caller's items may be gone when the entry is
        // clicked.
        const std::string key = item.key;
        QObject::connect(action, &QAction::triggered, [this, key] { report(desktop::TrayEvent::menuItemClick, key); });
    }
    // The tray icon does not take ownership, so menu_ has to keep the menu alive.
    icon_->setContextMenu(menu_.get());
}

void QtTrayIcon::popUpContextMenu() {
    // Some trays open the menu themselves on a right click; one menu is enough.
    if (menu_ && !menu_->isVisible()) menu_->popup(QCursor::pos());
}

void QtTrayIcon::setListener(std::function<void(desktop::TrayEvent, const std::string&)> listener) {
    listener_ = std::move(listener);
}

void QtTrayIcon::report(desktop::TrayEvent event, const std::string& key) {
    if (listener_) listener_(event, key);
}

void QtTrayIcon::remove() {
    if (icon_) icon_->hide();
    // The icon goes first because it still refers to the menu. The listener stays for a later
    // setIcon.
    icon_.reset();
    menu_.reset();
}

bool QtTrayIcon::isShown() const { return icon_ && icon_->isVisible(); }

bool QtTrayIcon::isAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

}  // namespace luxa::host
