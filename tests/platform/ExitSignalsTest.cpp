// SIGTERM, SIGINT and SIGHUP reach the program as calls on its event loop, in
// the order they came, instead of ending it; the handlers that were there before
// come back when the watcher goes; and when the event loop does not answer, a
// late call on the watcher's own thread can end the program without it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "process/ExitSignals.h"

namespace luxa::process {
namespace {

using namespace std::chrono_literals;

void (*handlerOf(int signal))(int) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(ExitSignals, EachSignalBecomesACallOnTheEventLoopAndTheProcessLivesOn) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    const std::vector<int> sent{SIGTERM, SIGINT, SIGHUP, SIGTERM};
    std::vector<void (*)(int)> before;
    for (const int signal : ExitSignalWatcher::kSignals) before.push_back(handlerOf(signal));

    std::vector<int> heard;
    {
        ExitSignalWatcher watcher([&](int signal) {
            heard.push_back(signal);
            if (heard.size() == sent.size()) QCoreApplication::quit();
        });
        EXPECT_THROW(ExitSignalWatcher([](int) {}), std::system_error) << "one watcher at a time";

        for (const int signal : sent) ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(heard.empty()) << "nothing but the pipe write happens in the handler";
        QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(1); });  // safety net
        ASSERT_EQ(QCoreApplication::exec(), 0);
        EXPECT_EQ(heard, sent);
    }
    for (std::size_t i = 0; i < ExitSignalWatcher::kSignals.size(); ++i) {
        EXPECT_EQ(handlerOf(ExitSignalWatcher::kSignals[i]), before[i]) << "signal " << ExitSignalWatcher::kSignals[i];
    }
}

// A main thread that does not run its event loop does not keep the program from
// ending: the late call comes on the watcher's own thread, once, after its time;
// the main thread's call still waits for the event loop.
TEST(ExitSignals, WhenTheEventLoopDoesNotAnswerTheLateCallComesOnTheWatchersThread) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    std::vector<int> heard;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, std::thread::id>> late;
    {
        ExitSignalWatcher watcher([&](int signal) { heard.push_back(signal); }, 200ms, [&](int signal) {
            {
                std::lock_guard lock(mutex);
                late.emplace_back(signal, std::this_thread::get_id());
            }
            changed.notify_all();
        });
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return !late.empty(); }));
        }
        EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
        std::this_thread::sleep_for(300ms);
        {
            std::lock_guard lock(mutex);
            ASSERT_EQ(late.size(), 1u) << "once, for the first signal";
            EXPECT_EQ(late[0].first, SIGHUP);
            EXPECT_NE(late[0].second, std::this_thread::get_id());
        }
        EXPECT_TRUE(heard.empty());
        QCoreApplication::processEvents();
        EXPECT_EQ(heard, (std::vector<int>{SIGHUP, SIGTERM}));
    }
}

// A main thread that took its call is running the exit: it has the time twice
// before the late call comes.
TEST(ExitSignals, AnEventLoopThatAnsweredHasTheTimeOnceMore) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    std::atomic<bool> heard{false};
    std::atomic<bool> late{false};
    {
        ExitSignalWatcher watcher([&](int) { heard = true; }, 300ms, [&](int) { late = true; });
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(::raise(SIGTERM), 0);
        while (!late && std::chrono::steady_clock::now() - start < 10s) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_TRUE(heard.load());
        ASSERT_TRUE(late.load());
        EXPECT_GE(std::chrono::steady_clock::now() - start, 600ms);
    }
}

TEST(ExitSignals, AWatcherThatGoesBeforeTheTimeMakesNoLateCall) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    std::atomic<int> lateCalls{0};
    {
        ExitSignalWatcher watcher([](int) {}, 60s, [&](int) { ++lateCalls; });
        ASSERT_EQ(::raise(SIGINT), 0);
    }  // a watcher that waits 60 s goes at once
    EXPECT_EQ(lateCalls.load(), 0);
}

}  // namespace
}  // namespace luxa::process
