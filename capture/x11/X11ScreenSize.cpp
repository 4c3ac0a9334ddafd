#include "X11ScreenSize.h"

#include <X11/Xlib.h>

#include "X11Connection.h"

namespace pixgrab {

X11ScreenSize::X11ScreenSize() = default;
X11ScreenSize::~X11ScreenSize() = default;

std::optional<ScreenSize> X11ScreenSize::read(std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (connection_ && connection_->name() != displayName()) connection_.reset();
    if (connection_) {
        takeEvents();
        if (connection_->lost()) connection_.reset();
    }
    if (!connection_ && !connect(error)) return std::nullopt;
    return size_;
}

void X11ScreenSize::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    connection_.reset();
}

int X11ScreenSize::connectionsOpened() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
}

bool X11ScreenSize::connect(std::string& error) {
    std::unique_ptr<X11Connection> connection = X11Connection::open(error);
    if (!connection) return false;
    ++opened_;
    Display* display = connection->display();
    // Selected first, then read: a change after the reading arrives as an event.
    XErrorTrap trap(display);
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    Window rootReturn = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    const Status status =
        XGetGeometry(display, DefaultRootWindow(display), &rootReturn, &x, &y, &width, &height, &border, &depth);
    const std::string failure = trap.check(XErrorTrap::Wait::ForReplies);
    if (status == 0 || !failure.empty() || connection->lost() || width == 0 || height == 0 || width > 65535 ||
        height > 65535) {
        error = "cannot read the size of the root window" + (failure.empty() ? std::string() : ": " + failure);
        return false;
    }
    size_ = ScreenSize{static_cast<int>(width), static_cast<int>(height)};
    connection_ = std::move(connection);
    takeEvents();
    return true;
}

void X11ScreenSize::takeEvents() {
    Display* display = connection_->display();
    const Window root = DefaultRootWindow(display);
    // Reads what the server has sent without asking it anything.
    while (!connection_->lost() && XEventsQueued(display, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == root && event.xconfigure.width > 0 &&
            event.xconfigure.height > 0) {
            size_ = ScreenSize{event.xconfigure.width, event.xconfigure.height};
        }
    }
}

}  // namespace pixgrab
