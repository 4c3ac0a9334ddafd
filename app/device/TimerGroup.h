#pragma once
// A set of one-shot delays owned together: they are cancelled when the group goes,
// so a delay never runs after the object that scheduled it has gone.

#include <algorithm>
#include <vector>

#include "time/Scheduler.h"

namespace luxa::device {

class TimerGroup {
public:
    explicit TimerGroup(Scheduler& scheduler) : scheduler_(scheduler) {}

    void after(Millis delay, Scheduler::Callback fn) {
        std::erase_if(timers_, [](const ScopedTimer& t) { return !t.isActive(); });
        timers_.emplace_back(scheduler_, scheduler_.after(delay, std::move(fn)));
    }
    std::size_t pendingCount() const {
        return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](const ScopedTimer& t) { return t.isActive(); }));
    }

private:
    Scheduler& scheduler_;
    std::vector<ScopedTimer> timers_;
};

}  // namespace luxa::device
