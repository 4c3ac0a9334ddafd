#pragma once
// Top-level windows of an X display, for tests that start a real program: find a
// window by its title and ask it to close as a window manager's close button does.

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace luxa::test {

class X11Windows {
public:
    explicit X11Windows(const std::string& display);
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool ok() const { return dpy_ != nullptr; }
    Window root() const { return DefaultRootWindow(dpy_); }

    // Windows titled `title`; only those shown on screen when `mappedOnly`.
    std::vector<Window> withTitle(const std::string& title, bool mappedOnly);
    // The first shown window titled `title`, polled until `timeout`.
    std::optional<Window> waitForMapped(const std::string& title, std::chrono::milliseconds timeout);
    XWindowAttributes attributes(Window w);
    // Where the window's top-left corner is on the screen.
    std::optional<std::pair<int, int>> rootPosition(Window w);
    // A property of 32-bit items (such as "_NET_WM_ICON", or the root window's
    // "_NET_SUPPORTED"), any type; empty when the window does not carry it.
    std::vector<unsigned long> property32(Window w, const std::string& property);
    void requestClose(Window w);

private:
    std::string titleOf(Window w);
    void walk(Window w, const std::function<void(Window)>& visit);

    Display* dpy_;
};

}  // namespace luxa::test
