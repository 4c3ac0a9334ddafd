#include "X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xge.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace pixgrab {
namespace {

// The connections of this library: a lost one of them is not the end of the process.
std::mutex ownMutex;
std::vector<Display*> ownDisplays;
XIOErrorHandler previousIoHandler = nullptr;

bool isOwn(Display* display) {
    std::lock_guard<std::mutex> lock(ownMutex);
    return std::find(ownDisplays.begin(), ownDisplays.end(), display) != ownDisplays.end();
}

// Returning lets Xlib go on to the connection's exit handler (`onLost`) instead of
// ending the process; any other connection gets the handling it had.
int onIoError(Display* display) {
    if (isOwn(display)) return 0;
    return previousIoHandler != nullptr ? previousIoHandler(display) : 0;
}

// Installed with the first connection. It lives at namespace scope, so it outlives
// every connection kept in a function-local static (those are made later, so they go
// first): a connection closed at exit on a server that is gone is still handled.
// When the library is unloaded the handler it replaced is put back, so that Xlib
// never calls into code that is gone.
class IoHandlerInstallation {
public:
    IoHandlerInstallation() = default;
    ~IoHandlerInstallation() {
        if (!installed_) return;
        const XIOErrorHandler current = XSetIOErrorHandler(previousIoHandler);
        if (current != &onIoError) XSetIOErrorHandler(current);  // someone else's since: theirs stays
    }
    IoHandlerInstallation(const IoHandlerInstallation&) = delete;
    IoHandlerInstallation& operator=(const IoHandlerInstallation&) = delete;

    void ensure() {
        std::call_once(once_, [this] {
            previousIoHandler = XSetIOErrorHandler(&onIoError);
            installed_ = true;
        });
    }

private:
    std::once_flag once_;
    bool installed_ = false;
};

IoHandlerInstallation ioHandler;

// The generic-event bookkeeping of libXext is shared by every connection of the
// process and freed when its last connection closes; two threads closing the
// last two at once (this library's and the key hook's, a test's or the
// toolkit's at exit) both free it, and the process dies of a double free. One
// connection of ours that holds it and is never closed keeps that count above
// zero, so it is never freed while the process runs.
void keepGenericEventsAlive() {
    static Display* const keeper = [] {  // left open on purpose
        Display* display = XOpenDisplay(nullptr);
        int eventBase = 0;
        int errorBase = 0;
        if (display != nullptr) XGEQueryExtension(display, &eventBase, &errorBase);
        return display;
    }();
    (void)keeper;
}

thread_local int caughtError = 0;

int onError(Display*, XErrorEvent* event) {
    if (caughtError == 0) caughtError = event->error_code;
    return 0;
}

}  // namespace

std::string displayName() {
    const char* name = std::getenv("DISPLAY");
    return name != nullptr && *name != '\0' ? name : "(DISPLAY is not set)";
}

std::unique_ptr<X11Connection> X11Connection::open(std::string& error) {
    ioHandler.ensure();
    keepGenericEventsAlive();
    const std::string name = displayName();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        error = "cannot open the X display " + name;
        return nullptr;
    }
    std::unique_ptr<X11Connection> connection(new X11Connection(display, name));
    {
        std::lock_guard<std::mutex> lock(ownMutex);
        ownDisplays.push_back(display);
    }
    XSetIOErrorExitHandler(display, &X11Connection::onLost, connection.get());
    return connection;
}

X11Connection::X11Connection(Display* display, std::string name) : display_(display), name_(std::move(name)) {}

X11Connection::~X11Connection() {
    XCloseDisplay(display_);
    std::lock_guard<std::mutex> lock(ownMutex);
    ownDisplays.erase(std::remove(ownDisplays.begin(), ownDisplays.end(), display_), ownDisplays.end());
}

void X11Connection::onLost(Display*, void* self) { static_cast<X11Connection*>(self)->lost_ = true; }

std::optional<ScreenSize> X11Connection::rootWindowSize(std::string& error) {
    Window rootReturn = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XErrorTrap trap(display_);
    const Status status =
        XGetGeometry(display_, DefaultRootWindow(display_), &rootReturn, &x, &y, &width, &height, &border, &depth);
    const std::string failure = trap.check(XErrorTrap::Wait::ForReplies);
    if (status == 0 || !failure.empty() || lost_ || width == 0 || height == 0 || width > 65535 || height > 65535) {
        error = "cannot read the size of the root window" + (failure.empty() ? std::string() : ": " + failure);
        return std::nullopt;
    }
    return ScreenSize{static_cast<int>(width), static_cast<int>(height)};
}

void X11Connection::takeQueuedEvents(ScreenSize& size, const std::function<void(int eventType)>& otherEvent) {
    const Window root = DefaultRootWindow(display_);
    while (!lost_ && XEventsQueued(display_, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == root && event.xconfigure.width > 0 &&
            event.xconfigure.height > 0) {
            size = ScreenSize{event.xconfigure.width, event.xconfigure.height};
        } else if (otherEvent) {
            otherEvent(event.type);
        }
    }
}

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
    caughtError = 0;
    previous_ = reinterpret_cast<void (*)()>(XSetErrorHandler(&onError));
}

XErrorTrap::~XErrorTrap() { XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_)); }

std::string XErrorTrap::check(Wait wait) {
    if (wait == Wait::Sync) XSync(display_, False);
    if (caughtError == 0) return {};
    char text[256] = {};
    XGetErrorText(display_, caughtError, text, sizeof text);
    caughtError = 0;
    return text;
}

}  // namespace pixgrab
