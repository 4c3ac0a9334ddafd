#pragma once
// A scheduler whose time moves only when its owner says so: tests step through
// timed behaviour with it, and the screenshot tool draws settled pages without
// waiting for them in real time.
//
//   ManualScheduler clock;
//   clock.every(60ms, tick);
//   clock.advance(180ms);            // tick ran at 60, 120 and 180 ms
//
// Timers fire in order of their due time (ties in the order they were created),
// with now() set to each timer's due time while it runs. A periodic timer's next
// due time is its last due time plus its period, so it never drifts. Callbacks may
// create and cancel timers, their own included.

#include <map>
#include <memory>
#include <optional>

#include "time/Scheduler.h"

namespace luxa {

class ManualScheduler final : public Scheduler {
public:
    ManualScheduler();

    MonotonicTime now() const override { return now_; }
    TimerId after(Millis delay, Callback fn) override;
    TimerId every(Millis period, Callback fn) override;
    bool cancel(TimerId id) override;
    bool isActive(TimerId id) const override { return timers_.contains(id); }

    // Moves time forward by `by`, running every timer that falls due on the way.
    void advance(Millis by);
    // Jumps to the next due timer and runs it; false when none is pending.
    bool runNext();

    // Time since the scheduler was created.
    Millis elapsed() const { return std::chrono::duration_cast<Millis>(now_ - start_); }
    std::size_t pendingCount() const { return timers_.size(); }
    // Time from now to the next due timer, if any.
    std::optional<Millis> nextDueIn() const;

private:
    struct Entry {
        MonotonicTime due;
        Millis period{0};  // 0 for a one-shot
        std::shared_ptr<Callback> fn;
    };
    TimerId add(Millis delay, Millis period, Callback fn);
    std::map<TimerId, Entry>::iterator nextDue();
    void fire(std::map<TimerId, Entry>::iterator it);

    MonotonicTime start_;
    MonotonicTime now_;
    std::map<TimerId, Entry> timers_;
    TimerId nextId_ = 1;
};

}  // namespace luxa
