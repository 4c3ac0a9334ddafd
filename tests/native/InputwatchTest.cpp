// inputwatch under a private X server, with key presses and clicks synthesised
// through XTEST (xdotool).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "WaitFor.h"
#include "XvfbDisplay.h"
#include "native/NativeLibrary.h"

namespace luxa {
namespace {

using namespace std::chrono_literals;

// Calls the library through its exported names. The hook and the registered sets belong to the
// loaded library and not to this object, so several objects in one process work on the same state.
struct Inputwatch {
    NativeLibrary lib = NativeLibrary::open("inputwatch");
    std::int32_t init() { return lib.function<std::int32_t (*)()>("init")(); }
    void stop() { lib.function<void (*)()>("stop")(); }
    // Takes one waiting result, or returns -1 when there is none; 0 is a real result and must not
    // end a loop.
    std::int32_t result() { return lib.function<std::int32_t (*)()>("getKeyPressResult")(); }
    void clear() { lib.function<void (*)()>("clearKeyboardListAll")(); }
    // As the application does: a library buffer, filled, registered, freed at once.
    void add(const std::vector<std::int32_t>& keys, std::int32_t result) {
        const auto n = static_cast<std::int32_t>(keys.size());
        std::int32_t* p = lib.function<std::int32_t* (*)(std::int32_t)>("mallocInt32Array")(n);
        // A failed ASSERT leaves only this helper, not the calling test; it keeps the loop from
        // writing through a null pointer.
        ASSERT_NE(p, nullptr);
        for (std::int32_t i = 0; i < n; ++i) p[i] = keys[static_cast<std::size_t>(i)];
        lib.function<void (*)(std::int32_t*, std::int32_t, std::int32_t)>("addKeyboardItem")(p, n, result);
        // The buffer came from the library, so the library frees it. A set still has to match
        // afterwards, which requires that its keys were copied.
        lib.function<void (*)(std::int32_t*)>("freeInt32")(p);
    }
};

class InputwatchTest : public ::testing::Test {
protected:
    // A skip here also skips the test body, so a machine without the X server or xdotool reports
    // no failure.
    void SetUp() override {
        if (!display_.ok()) GTEST_SKIP() << display_.error();
        if (!std::filesystem::exists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh)";
        // The library runs in this process and finds its display through this variable, so it must
        // be set before init; the xdotool child gets its own copy below.
        setenv("DISPLAY", display_.name().c_str(), 1);
    }

    void xdotool(std::vector<std::string> arguments) {
        test::ChildProcess::Options options;
        options.arguments = std::move(arguments);
        options.environment = {{"DISPLAY", display_.name()}};
        test::ChildProcess tool("/usr/bin/xdotool", options);
        // Exit code 0 means that the events were sent, not that the hook has handled them, which
        // is why results() waits.
        ASSERT_EQ(tool.waitForExit(5s), 0);
    }

    // Results reported until none came for a while.
    std::vector<std::int32_t> results(Inputwatch& w) {
        std::vector<std::int32_t> out;
        // Waits up to two seconds for a first result, so a slow machine passes, while the short
        // pause afterwards catches a surplus one. If nothing comes, the list is empty.
        test::waitUntil([&] {
            for (std::int32_t r = w.result(); r != -1; r = w.result()) out.push_back(r);
            return !out.empty();
        }, 2s);
        std::this_thread::sleep_for(100ms);  // anything else that was going to come
        for (std::int32_t r = w.result(); r != -1; r = w.result()) out.push_back(r);
        return out;
    }

    test::XvfbDisplay display_{640, 480};
};

TEST_F(InputwatchTest, KeysAndClicksReportTheResultOfTheirSet) {
    Inputwatch w;
    w.add({17, 65}, 7);  // Ctrl+A
    w.add({65}, 8);      // A
    w.add({-10}, 9);     // left button
    w.add({-11, 16}, 0);  // right button with Shift; 0 is a valid result
    ASSERT_EQ(w.init(), 0);

    xdotool({"key", "ctrl+a"});
    // Ctrl+A also holds the set of A alone, but only the larger set reports, so 8 must not appear.
    EXPECT_EQ(results(w), std::vector<std::int32_t>{7});
    xdotool({"key", "a"});
    EXPECT_EQ(results(w), std::vector<std::int32_t>{8});
    xdotool({"click", "1"});
    EXPECT_EQ(results(w), std::vector<std::int32_t>{9});
    xdotool({"keydown", "shift", "click", "3", "keyup", "shift"});
    EXPECT_EQ(results(w), std::vector<std::int32_t>{0});

    w.clear();
    w.add({66}, 12);
    // The press of a would have given 8 before the clear; now only b, code 66, matches.
    xdotool({"key", "a", "b"});
    EXPECT_EQ(results(w), std::vector<std::int32_t>{12}) << "only the sets registered now count";

    w.stop();
    xdotool({"key", "b"});
    // Leaves time for a late result, so the -1 below is not just a check made too early.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(w.result(), -1) << "no hook, no results";
    // Stopping does not drop the sets, so they are cleared before another test uses the library in
    // this process.
    w.clear();
}

TEST_F(InputwatchTest, InitIsIdempotentAndSafeFromSeveralThreads) {
    Inputwatch w;
    std::atomic<int> installed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            Inputwatch own;  // each thread opens the library itself, as the workers do
            // init returns 0 also when the hook is already in place, so all four threads count.
            if (own.init() == 0) ++installed;
        });
    }
    // Joined before the counter is read; w stays open meanwhile, so the library remains loaded
    // when the threads' own objects go.
    for (auto& t : threads) t.join();
    EXPECT_EQ(installed, 4);
    EXPECT_EQ(w.init(), 0);

    w.add({67}, 3);
    xdotool({"key", "c"});
    EXPECT_EQ(results(w), std::vector<std::int32_t>{3}) << "one hook, so one result per press";
    w.stop();
    w.stop();  // a second stop does nothing
    EXPECT_EQ(w.init(), 0) << "installs again after a stop";
    xdotool({"key", "c"});
    // The set added before the stop still reports: stop removes the hook but keeps the sets.
    EXPECT_EQ(results(w), std::vector<std::int32_t>{3});
    w.stop();
    w.clear();
}

// Uses no fixture, since no X server is needed. Removing DISPLAY does not disturb the other tests,
// because their SetUp sets it again.
TEST(Inputwatch, WithoutDisplayInitFails) {
    unsetenv("DISPLAY");
    Inputwatch w;
    EXPECT_EQ(w.init(), -1);
    EXPECT_EQ(w.result(), -1);
    w.stop();
    // A negative count gives null rather than a buffer.
    EXPECT_EQ(w.lib.function<std::int32_t* (*)(std::int32_t)>("mallocInt32Array")(-1), nullptr);
}

}  // namespace
}  // namespace luxa
