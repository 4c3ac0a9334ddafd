// Closing X connections on several threads at once, as the program does when the
// screen capture, the key hook and the toolkit all let go of theirs at exit: the
// generic-event bookkeeping that every connection of the process shares must not
// be freed twice (it is, without the library's kept connection).

#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "XvfbDisplay.h"
#include "x11/X11Connection.h"

// After the test headers: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/extensions/Xge.h>

namespace pixgrab {
namespace {

TEST(X11ConnectionClose, ConnectionsClosedOnSeveralThreadsAtOnceAfterTheLibraryConnected) {
    luxa::test::XvfbDisplay xvfb(320, 240, 24);
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.error();
    setenv("DISPLAY", xvfb.name().c_str(), 1);
    std::string error;
    ASSERT_NE(X11Connection::open(error), nullptr) << error;  // opened and closed again

    // Each round the threads hold the last connections that use generic events
    // and close them together.
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::barrier together(kThreads);
    const auto closeTogether = [&together] {
        for (int round = 0; round < kRounds; ++round) {
            Display* display = XOpenDisplay(nullptr);
            int eventBase = 0;
            int errorBase = 0;
            if (display != nullptr) XGEQueryExtension(display, &eventBase, &errorBase);
            together.arrive_and_wait();
            if (display != nullptr) XCloseDisplay(display);
            together.arrive_and_wait();
        }
    };
    std::vector<std::thread> others;
    for (int i = 1; i < kThreads; ++i) others.emplace_back(closeTogether);
    closeTogether();
    for (std::thread& thread : others) thread.join();
    SUCCEED() << "no double free";
}

}  // namespace
}  // namespace pixgrab
