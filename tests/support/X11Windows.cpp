/*
 * Finds windows by walking the whole tree below the root window over one Xlib connection, then
 * reads their position or properties or sends them a close request. The connection is opened in
 * the constructor, shared by the methods and null when the display cannot be opened, so ok() has
 * to be checked before anything else is called. Each search walks the tree afresh, which lets
 * waitForMapped() notice windows that appear later.
 */
#include "X11Windows.h"

#include <thread>

namespace luxa::test {

X11Windows::X11Windows(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {}

X11Windows::~X11Windows() {
    if (dpy_ != nullptr) XCloseDisplay(dpy_);
}

std::vector<Window> X11Windows::withTitle(const std::string& title, bool mappedOnly) {
    std::vector<Window> found;
    walk(DefaultRootWindow(dpy_), [&](Window w) {
        if (titleOf(w) != title) return;
        XWindowAttributes attrs;
        // IsViewable requires the ancestors to be mapped too; a window whose attributes cannot be
        // read counts as not shown.
        if (mappedOnly && (!XGetWindowAttributes(dpy_, w, &attrs) || attrs.map_state != IsViewable)) return;
        found.push_back(w);
    });
    return found;
}

std::optional<Window> X11Windows::waitForMapped(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The deadline is tested before each search, so a zero timeout returns nothing without
    // looking.
    while (std::chrono::steady_clock::now() < deadline) {
        const auto windows = withTitle(title, true);
        if (!windows.empty()) return windows.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

XWindowAttributes X11Windows::attributes(Window w) {
    XWindowAttributes attrs{};
    XGetWindowAttributes(dpy_, w, &attrs);
    return attrs;
}

std::optional<std::pair<int, int>> X11Windows::rootPosition(Window w) {
    int x = 0, y = 0;
    Window child = 0;
    // A window manager may have put the window inside a frame, and its attributes then give a
    // position relative to that frame; translating its own 0,0 gives the place on the screen.
    if (!XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child)) return std::nullopt;
    return std::make_pair(x, y);
}

std::vector<unsigned long> X11Windows::property32(Window w, const std::string& property) {
    // An absent property still counts as Success but leaves format at 0, so the format check below
    // is what makes the result empty.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Xlib hands 32-bit items over as longs; the length is in 32-bit units.
    if (XGetWindowProperty(dpy_, w, XInternAtom(dpy_, property.c_str(), False), 0, 0x7fffffff / 4, False,
                           AnyPropertyType, &type, &format, &count, &left, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

void X11Windows::requestClose(Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(dpy_, w, False, NoEventMask, &event);
    // XSendEvent only queues the request; unflushed, it could wait for some later Xlib call.
    XFlush(dpy_);
}

std::string X11Windows::titleOf(Window w) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(dpy_, w, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

void X11Windows::walk(Window w, const std::function<void(Window)>& visit) {
    // The parent comes before its subtree, so an outer window precedes an inner one of the same
    // title in the search results.
    visit(w);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy_, w, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) walk(children[i], visit);
    if (children != nullptr) XFree(children);
}

}  // namespace luxa::test
