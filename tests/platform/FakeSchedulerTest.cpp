/*
 * Drives a scheduler whose clock moves when a test tells it to, so due times and order can be
 * compared exactly and without waiting. The cases about times schedule callbacks made by a
 * Recorder, step the clock with advance or runNext, and compare the names and times it collected.
 * The last two cases count calls instead: one for callbacks that throw, one for ScopedTimer, which
 * ties a timer's life to a scope.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "FakeScheduler.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

// Records the fake time (ms since start) at which each callback ran.
struct Recorder {
    FakeScheduler& clock;
    std::vector<std::pair<std::string, long>> events{};
    Scheduler::Callback note(std::string name) {
        // The callback keeps a pointer to this Recorder, so the Recorder must stay alive and in
        // place while a timer can still run it. The name is copied, as the parameter is gone by
        // then.
        return [this, name] { events.emplace_back(name, static_cast<long>(clock.elapsed().count())); };
    }
};

using Events = std::vector<std::pair<std::string, long>>;

TEST(FakeScheduler, OneShotAndPeriodicTimersFireAtExactTimesInOrder) {
    FakeScheduler clock;
    Recorder rec{clock};
    clock.every(60ms, rec.note("tick"));
    clock.after(100ms, rec.note("once"));
    // Due at 120 ms together with the second tick. The tick's timer was created first, so it runs
    // first.
    clock.after(120ms, rec.note("same-time-later-created"));

    // Stops 1 ms before the third tick at 180 ms, so a tick that came early would show up in the
    // list.
    clock.advance(179ms);
    EXPECT_EQ(rec.events, (Events{{"tick", 60}, {"once", 100}, {"tick", 120}, {"same-time-later-created", 120}}));
    EXPECT_EQ(clock.elapsed(), 179ms);

    rec.events.clear();
    clock.advance(1ms);
    EXPECT_EQ(rec.events, (Events{{"tick", 180}}));
    EXPECT_EQ(clock.pendingCount(), 1u);  // the one-shots are gone
}

TEST(FakeScheduler, CancelledTimersNeverFireAndCancelIsSafeToRepeat) {
    FakeScheduler clock;
    Recorder rec{clock};
    const TimerId once = clock.after(50ms, rec.note("once"));
    const TimerId tick = clock.every(10ms, rec.note("tick"));
    // Long enough for the ticks at 10 and 20 ms, short enough that the 50 ms one-shot is still
    // pending when it is cancelled.
    clock.advance(25ms);
    EXPECT_TRUE(clock.cancel(tick));
    EXPECT_TRUE(clock.cancel(once));
    EXPECT_FALSE(clock.cancel(once));
    EXPECT_FALSE(clock.cancel(kNoTimer));
    clock.advance(1000ms);
    EXPECT_EQ(rec.events, (Events{{"tick", 10}, {"tick", 20}}));
    EXPECT_FALSE(clock.isActive(tick));
}

TEST(FakeScheduler, CallbacksMayCancelThemselvesAndScheduleMore) {
    FakeScheduler clock;
    Recorder rec{clock};
    int ticks = 0;
    // Declared ahead of the call because the callback reads it by reference; the id is assigned
    // before the first tick runs.
    TimerId tick = kNoTimer;
    tick = clock.every(1000ms, [&] {
        // Cancelling does not end the running callback: the third tick still schedules its
        // follow-up, so ticks at 1000, 2000 and 3000 ms give follow-ups at 1600, 2600 and 3600 ms.
        if (++ticks == 3) clock.cancel(tick);
        // A resume-style retry: a follow-up 600 ms later from inside a callback.
        clock.after(600ms, rec.note("follow-up"));
    });
    clock.advance(10s);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(rec.events, (Events{{"follow-up", 1600}, {"follow-up", 2600}, {"follow-up", 3600}}));
}

TEST(FakeScheduler, ZeroDelayTimerCreatedDuringAdvanceRunsInTheSameAdvance) {
    FakeScheduler clock;
    Recorder rec{clock};
    clock.after(30ms, [&] { clock.after(0ms, rec.note("now")); });
    // The inner timer falls due at 30 ms, the very end of this advance, and has to run before
    // advance returns.
    clock.advance(30ms);
    EXPECT_EQ(rec.events, (Events{{"now", 30}}));
}

TEST(FakeScheduler, PeriodicTimerDoesNotDriftAndRunNextJumpsToIt) {
    FakeScheduler clock;
    Recorder rec{clock};
    clock.every(3100ms, rec.note("poll"));
    EXPECT_EQ(clock.nextDueIn(), 3100ms);
    ASSERT_TRUE(clock.runNext());
    ASSERT_TRUE(clock.runNext());
    EXPECT_EQ(rec.events, (Events{{"poll", 3100}, {"poll", 6200}}));
}

TEST(FakeScheduler, ThrowingCallbackReachesTheErrorHandlerAndTheTimerKeepsRunning) {
    FakeScheduler clock;
    int errors = 0;
    int calls = 0;
    clock.setErrorHandler([&](std::exception_ptr) { ++errors; });
    clock.every(10ms, [&] {
        ++calls;
        throw std::runtime_error("bad reply");
    });
    clock.advance(30ms);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(errors, 3);
}

TEST(ScopedTimer, CancelsOnDestructionAndOnReassignment) {
    FakeScheduler clock;
    int fired = 0;
    {
        ScopedTimer timer(clock, clock.every(10ms, [&] { ++fired; }));
        clock.advance(10ms);
        // The new timer is created before the assignment cancels the old one, so for a moment both
        // are pending; afterwards one is left.
        timer = ScopedTimer(clock, clock.after(5ms, [&] { fired += 100; }));
        EXPECT_EQ(clock.pendingCount(), 1u);
    }
    // The one-shot was cancelled at the end of the block, before its 5 ms were over, so the count
    // stays at 1 and does not become 101.
    clock.advance(100ms);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

}  // namespace
}  // namespace luxa::test
