/*
 * Passes both button actions to a shared throttle under separate keys, and picks what a close does
 * from the preferences and the tray's state.
 */
#include "shell/titlebar/TitleBarActions.h"

namespace luxa::shell {

void TitleBarActions::minimise() {
    throttle_.run("titleBarMinimise", [this] { window_.minimiseWindow(); }, kMinimisePauseMs);
}

void TitleBarActions::close() {
    throttle_.run("titleBarClose", [this] {
        // Decided inside the action, so the preferences and the tray are read when the throttle
        // runs it.
        switch (closeDecision()) {
            case CloseAction::hideToTray: window_.hideWindow(); break;
            case CloseAction::minimise: window_.minimiseWindow(); break;
            case CloseAction::exit: window_.exitApp(); break;
        }
    }, kClosePauseMs);
}

CloseAction TitleBarActions::closeDecision() const {
    return closeAction(preferences_.getIsSysTray(), preferences_.getSysTrayHandleOption(),
                       tray_ != nullptr && tray_->isShown());
}

}  // namespace luxa::shell
