#pragma once
// Everything the window's interface is made of, over the program's runtime: the
// language state, the throttles, the window actions, the tray, the title bar's
// actions and the main frame. Made once when the root view is built.

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "desktop/DesktopServices.h"
#include "model/KeyedThrottle.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "shell/controls/ActionThrottle.h"
#include "shell/frame/ShellFrame.h"
#include "shell/page/LanguageState.h"
#include "shell/titlebar/TitleBarActions.h"
#include "shell/titlebar/TrayService.h"
#include "shell/window/WindowActions.h"

namespace luxa::shell {

class WindowController;

struct ShellRootParts {
    Scheduler& scheduler;
    model::PreferencesService& preferences;
    model::ProductManager& products;
    WindowController& controller;
    desktop::WindowControlService* windowControl = nullptr;  // may be null
    desktop::TrayIconService* tray = nullptr;                // may be null
    std::filesystem::path trayIconPath;
    PageServices pages{};
    DeviceListSource* devices = nullptr;
    MainPageHooks hooks{};
    bool splash = false;
};

class ShellRoot {
public:
    ShellRoot(const ShellRootParts& parts, QWidget& view);
    ~ShellRoot();

    ShellFrame& frame() { return *frame_; }
    LanguageState& language() { return language_; }
    TrayService& tray() { return *tray_; }
    WindowActions& windowActions() { return window_; }

private:
    LanguageState language_;
    model::KeyedThrottle keyedThrottle_;
    ActionThrottle throttle_;
    ServiceWindowActions window_;
    std::unique_ptr<TrayService> tray_;
    TitleBarActions titleBarActions_;
    QPointer<ShellFrame> frame_;  // owned by the view it sits in
};

// The system's preferred locales, best first.
std::vector<model::Locale> systemLocales();

}  // namespace luxa::shell
