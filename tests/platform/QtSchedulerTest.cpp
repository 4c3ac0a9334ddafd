#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <vector>

#include "time/QtScheduler.h"

namespace luxa {
namespace {

using namespace std::chrono_literals;

// The real scheduler on a real event loop: order and cancellation, not timing.
TEST(QtScheduler, RunsTimersOnTheEventLoopAndHonoursCancel) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QtScheduler scheduler;
    std::vector<std::string> events;

    const auto start = scheduler.now();
    int ticks = 0;
    TimerId tick = kNoTimer;
    tick = scheduler.every(5ms, [&] {
        events.push_back("tick");
        if (++ticks == 3) scheduler.cancel(tick);  // cancel from inside its own callback
    });
    const TimerId never = scheduler.after(10ms, [&] { events.push_back("never"); });
    scheduler.cancel(never);
    scheduler.after(60ms, [&] {
        events.push_back("done");
        QCoreApplication::quit();
    });
    scheduler.after(30ms, [] { throw std::runtime_error("callback failure stays inside"); });

    QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(1); });  // safety net
    ASSERT_EQ(QCoreApplication::exec(), 0);

    EXPECT_EQ(events, (std::vector<std::string>{"tick", "tick", "tick", "done"}));
    EXPECT_GE(scheduler.now() - start, 60ms);
    EXPECT_FALSE(scheduler.isActive(tick));
}

}  // namespace
}  // namespace luxa
