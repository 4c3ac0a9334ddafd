#pragma once
// A periodic timer that can be stopped while it has nothing to do and started
// again on its old beat.
//
// Started at time t0 with period p it fires at t0 + p, t0 + 2p, ... like
// Scheduler::every. stop() cancels the pending timer but keeps t0; resume() arms
// it again for the first beat after now, so the callback runs at exactly the
// times it would have run had the timer never stopped, minus the beats in
// between. Owners stop it when a tick would provably do nothing (a paused worker,
// an empty write queue) so an idle thread does not wake, and resume it when work
// arrives.
//
// Belongs to the thread of its scheduler. Stopped when destroyed.

#include <functional>

#include "time/Scheduler.h"

namespace luxa::device {

class PhasedTimer {
public:
    PhasedTimer() = default;
    PhasedTimer(const PhasedTimer&) = delete;
    PhasedTimer& operator=(const PhasedTimer&) = delete;
    ~PhasedTimer() { stop(); }

    // Sets the beat (now + k * period) and runs it. `scheduler` must outlive the timer.
    void start(Scheduler& scheduler, Millis period, std::function<void()> tick);
    // Cancels the next beat; the beat itself is kept.
    void stop();
    // Arms the next beat after now, when started and not running.
    void resume();
    // Arms the beat `skipBeats` beats after the next one, in place of whatever was
    // armed (a sleep through beats that would provably do nothing); the beat
    // itself is kept, and from that beat on the timer runs every period again.
    void resumeSkipping(int skipBeats);
    // The number of the beat nearest to now (0 at the start), or -1 before start().
    long beatNow() const;
    // Stops it and forgets the beat; resume() does nothing until the next start().
    void reset();

    bool running() const { return pending_ != kNoTimer && scheduler_ != nullptr && scheduler_->isActive(pending_); }

private:
    void fire();

    Scheduler* scheduler_ = nullptr;
    Millis period_{1};
    MonotonicTime origin_{};
    std::function<void()> tick_;
    TimerId pending_ = kNoTimer;
};

}  // namespace luxa::device
