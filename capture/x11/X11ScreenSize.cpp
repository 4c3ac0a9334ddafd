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
        connection_->takeQueuedEvents(size_);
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
    // The selection has no reply; an error of it arrives before the size's reply
    // and fails the reading.
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    const std::optional<ScreenSize> size = connection->rootWindowSize(error);
    if (!size) return false;
    size_ = *size;
    connection_ = std::move(connection);
    connection_->takeQueuedEvents(size_);
    return true;
}

}  // namespace pixgrab
