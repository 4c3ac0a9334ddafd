#pragma once
// One X connection of the library, and the error handling every X call needs.

#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _XDisplay Display;

namespace pixgrab {

// The size of the default screen in pixels.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The DISPLAY the connections are opened for, or a note that it is not set.
std::string displayName();

// A connection to the display named by DISPLAY. When the server goes away, Xlib's
// default would end the whole process at the next call on the connection; here the
// connection is marked lost instead, and its owner drops it and opens a new one.
// Connections opened elsewhere in the process keep their handling.
class X11Connection {
public:
    // Null with the reason when there is no display to connect to.
    static std::unique_ptr<X11Connection> open(std::string& error);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return display_; }
    // The server went away; no further call on the connection reaches it.
    bool lost() const { return lost_; }
    // What DISPLAY was when the connection was opened.
    const std::string& name() const { return name_; }

    // The size of the root window of the default screen, asked of the server: one
    // round trip. None, with the reason, on an X error (also one of a request sent
    // before without a reply: its error arrives first), a lost connection or a
    // size outside 1-65535.
    std::optional<ScreenSize> rootWindowSize(std::string& error);
    // Takes the events the server has already sent, without asking it anything: a
    // new size of the root window (when its structure events are selected) goes
    // into `size`; the type of every other event to `otherEvent`.
    void takeQueuedEvents(ScreenSize& size, const std::function<void(int eventType)>& otherEvent = {});

private:
    X11Connection(Display* display, std::string name);
    static void onLost(Display* display, void* self);

    Display* display_;
    std::string name_;
    bool lost_ = false;
};

// Catches the X errors of the requests made while it lives instead of letting
// Xlib's default handler end the process. Each thread uses its own connection, so
// the error code is kept per thread. Every request made through it is either
// answered or followed by a sync inside a trap, so no error of an earlier request
// can still be on its way when a trap starts.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Empty when none of the requests so far failed, else the error's text. A request
    // that has a reply has had its error handled once the reply is in; one without
    // needs `Sync` so that the server has handled it.
    enum class Wait { ForReplies, Sync };
    std::string check(Wait wait);

private:
    Display* display_;
    void (*previous_)() = nullptr;  // the handler it replaced
};

}  // namespace pixgrab
