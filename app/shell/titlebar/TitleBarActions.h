#pragma once
// What the title bar's minimise and close buttons do, each behind its own
// throttle so a double tap acts once.

#include "model/PreferencesService.h"
#include "shell/controls/ActionThrottle.h"
#include "shell/titlebar/TitleBarRules.h"
#include "shell/titlebar/TrayService.h"
#include "shell/window/WindowActions.h"

namespace luxa::shell {

class TitleBarActions {
public:
    static constexpr int kMinimisePauseMs = 500;
    static constexpr int kClosePauseMs = ActionThrottle::kDefaultPauseMs;

    // All must outlive this; `tray` may be null (no tray service).
    TitleBarActions(model::PreferencesService& preferences, TrayService* tray, WindowActions& window,
                    ActionThrottle& throttle)
        : preferences_(preferences), tray_(tray), window_(window), throttle_(throttle) {}

    void minimise();
    void close();
    // The close decision without the throttle.
    CloseAction closeDecision() const;

private:
    model::PreferencesService& preferences_;
    TrayService* tray_;
    WindowActions& window_;
    ActionThrottle& throttle_;
};

}  // namespace luxa::shell
