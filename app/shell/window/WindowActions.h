#pragma once
// The window operations the title bar and the tray use, and the way out.

#include "desktop/DesktopServices.h"

namespace luxa::shell {

class WindowController;

class WindowActions {
public:
    virtual ~WindowActions() = default;
    virtual void hideWindow() = 0;
    virtual void minimiseWindow() = 0;
    // Restores a minimised window, then shows it and makes it active.
    virtual void showMainWindow() = 0;
    // Top-left corner in logical pixels.
    virtual desktop::Point windowPosition() = 0;
    virtual void moveWindow(double x, double y) = 0;
    virtual void exitApp() = 0;
};

// The operations on the window control service, the exit on the controller.
class ServiceWindowActions final : public WindowActions {
public:
    // Both must outlive this; `window` may be null (nothing to move or show).
    ServiceWindowActions(desktop::WindowControlService* window, WindowController& controller)
        : window_(window), controller_(controller) {}

    void hideWindow() override;
    void minimiseWindow() override;
    void showMainWindow() override;
    desktop::Point windowPosition() override;
    void moveWindow(double x, double y) override;
    void exitApp() override;

private:
    desktop::WindowControlService* window_;
    WindowController& controller_;
};

}  // namespace luxa::shell
