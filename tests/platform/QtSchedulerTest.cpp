#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "time/QtScheduler.h"

namespace luxa {
namespace {

using namespace std::chrono_literals;

// The real scheduler on a real event loop: which callbacks run and how often, and
// cancellation; not timing and not order, which a stalled machine can change (a
// late loop runs every overdue timer at once). The exact times and order are the
// fake scheduler's to pin.
TEST(QtScheduler, RunsTimersOnTheEventLoopAndHonoursCancel) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QtScheduler scheduler;
    std::vector<std::string> events;

    const auto start = scheduler.now();
    int ticks = 0;
    bool done = false;
    bool ending = false;
    // Ends the loop once both the ticks and the 60 ms timer are through, and only
    // after a further 30 ms in which a tick that ignored its cancel would show.
    auto endWhenThrough = [&] {
        if (ending || ticks < 3 || !done) return;
        ending = true;
        scheduler.after(30ms, [] { QCoreApplication::quit(); });
    };
    TimerId tick = kNoTimer;
    tick = scheduler.every(5ms, [&] {
        events.push_back("tick");
        if (++ticks == 3) {
            scheduler.cancel(tick);  // cancel from inside its own callback
            endWhenThrough();
        }
    });
    const TimerId never = scheduler.after(10ms, [&] { events.push_back("never"); });
    scheduler.cancel(never);
    scheduler.after(60ms, [&] {
        events.push_back("done");
        done = true;
        endWhenThrough();
    });
    scheduler.after(30ms, [&] {
        events.push_back("throws");
        throw std::runtime_error("callback failure stays inside");
    });

    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });  // safety net
    ASSERT_EQ(QCoreApplication::exec(), 0);

    auto count = [&events](const char* name) { return std::count(events.begin(), events.end(), name); };
    EXPECT_EQ(count("tick"), 3) << "a repeating timer cancelled in its third run runs exactly three times";
    EXPECT_EQ(count("done"), 1);
    EXPECT_EQ(count("throws"), 1) << "a throwing callback runs once and the loop goes on";
    EXPECT_EQ(count("never"), 0) << "a cancelled one-shot never runs";
    EXPECT_EQ(events.size(), 5u);
    EXPECT_GE(scheduler.now() - start, 60ms);
    EXPECT_FALSE(scheduler.isActive(tick));
}

}  // namespace
}  // namespace luxa
