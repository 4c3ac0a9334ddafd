// The LUXA executable end to end on a private X server: one window titled "LUXA",
// a second copy refused with exit code 1, and a clean exit when the window closes.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "TempDir.h"
#include "XvfbDisplay.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

// Visible top-level windows of the display whose title is `title`.
class WindowFinder {
public:
    explicit WindowFinder(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {}
    ~WindowFinder() {
        if (dpy_ != nullptr) XCloseDisplay(dpy_);
    }
    bool ok() const { return dpy_ != nullptr; }

    std::vector<Window> withTitle(const std::string& title, bool mappedOnly) {
        std::vector<Window> found;
        walk(DefaultRootWindow(dpy_), [&](Window w) {
            if (titleOf(w) != title) return;
            XWindowAttributes attrs;
            if (mappedOnly && (!XGetWindowAttributes(dpy_, w, &attrs) || attrs.map_state != IsViewable)) return;
            found.push_back(w);
        });
        return found;
    }

    std::optional<Window> waitFor(const std::string& title, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            auto windows = withTitle(title, true);
            if (!windows.empty()) return windows.front();
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    // What a window manager sends when the user clicks the close button.
    void requestClose(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy_, w, False, NoEventMask, &event);
        XFlush(dpy_);
    }

    XWindowAttributes attributes(Window w) {
        XWindowAttributes attrs{};
        XGetWindowAttributes(dpy_, w, &attrs);
        return attrs;
    }

private:
    std::string titleOf(Window w) {
        char* name = nullptr;
        std::string title;
        if (XFetchName(dpy_, w, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
        return title;
    }

    void walk(Window w, const std::function<void(Window)>& visit) {
        visit(w);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy_, w, &root, &parent, &children, &count)) return;
        for (unsigned int i = 0; i < count; ++i) walk(children[i], visit);
        if (children != nullptr) XFree(children);
    }

    Display* dpy_;
};

TEST(Host, OneWindowTitledLuxaSecondCopyRefusedCleanExitOnClose) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    TempDir work;
    std::filesystem::create_directory(work / "runtime");
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);

    ChildProcess::Options options;
    options.environment = {{"DISPLAY", display.name()},
                           {"QT_QPA_PLATFORM", "xcb"},
                           {"XDG_RUNTIME_DIR", (work / "runtime").string()},
                           {"LUXA_SECOND_INSTANCE_NOTICE", "stderr"}};
    options.workingDir = work.path();
    options.stderrFile = work / "first.err";
    ChildProcess first(LUXA_EXECUTABLE, options);

    WindowFinder windows(display.name());
    ASSERT_TRUE(windows.ok());
    const auto window = windows.waitFor("LUXA", 20s);
    ASSERT_TRUE(window.has_value()) << readFile(work / "first.err");
    const XWindowAttributes attrs = windows.attributes(*window);
    EXPECT_EQ(attrs.width, 1280);
    EXPECT_EQ(attrs.height, 720);
    EXPECT_TRUE(std::filesystem::is_directory(work / "user"));

    options.stderrFile = work / "second.err";
    ChildProcess second(LUXA_EXECUTABLE, options);
    EXPECT_EQ(second.waitForExit(20s), std::optional<int>(1));
    EXPECT_NE(readFile(work / "second.err").find("You have already opened the software."), std::string::npos);
    EXPECT_TRUE(first.running());
    EXPECT_EQ(windows.withTitle("LUXA", true).size(), 1u);

    windows.requestClose(*window);
    EXPECT_EQ(first.waitForExit(10s), std::optional<int>(0)) << readFile(work / "first.err");
}

TEST(Host, MissingApplicationModuleEndsWithExitCodeOne) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    TempDir work;
    // A copy of the executable without its data folder beside it.
    std::filesystem::copy_file(LUXA_EXECUTABLE, work / "LUXA");
    std::filesystem::create_directory(work / "runtime");
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);

    ChildProcess::Options options;
    options.environment = {{"DISPLAY", display.name()},
                           {"QT_QPA_PLATFORM", "xcb"},
                           {"XDG_RUNTIME_DIR", (work / "runtime").string()}};
    options.workingDir = work.path();
    options.stderrFile = work / "err";
    ChildProcess luxa(work / "LUXA", options);
    EXPECT_EQ(luxa.waitForExit(20s), std::optional<int>(1));
    EXPECT_NE(readFile(work / "err").find("app"), std::string::npos);
}

}  // namespace
}  // namespace luxa::test
