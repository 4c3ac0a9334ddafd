/*
 * Forwards window operations to the window service and the exit to the controller; without a
 * window service they do nothing or give a default point, while exitApp still reaches the
 * controller.
 */
#include "shell/window/WindowActions.h"

#include "shell/WindowController.h"

namespace luxa::shell {

void ServiceWindowActions::hideWindow() {
    if (window_ != nullptr) window_->hide();
}

void ServiceWindowActions::minimiseWindow() {
    if (window_ != nullptr) window_->minimize();
}

void ServiceWindowActions::showMainWindow() {
    if (window_ == nullptr) return;
    if (window_->isMinimized()) window_->restore();
    window_->show();
    window_->focus();
}

desktop::Point ServiceWindowActions::windowPosition() {
    if (window_ == nullptr) return {};
    const desktop::Rect bounds = window_->bounds();
    return {bounds.x, bounds.y};
}

void ServiceWindowActions::moveWindow(double x, double y) {
    if (window_ == nullptr) return;
    // Starts from the current bounds so that the move keeps width and height.
    desktop::Rect bounds = window_->bounds();
    bounds.x = x;
    bounds.y = y;
    window_->setBounds(bounds);
}

void ServiceWindowActions::exitApp() { controller_.exitApp(); }

}  // namespace luxa::shell
