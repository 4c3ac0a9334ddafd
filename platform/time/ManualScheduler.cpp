/*
 * Simulates time by moving now_ from one timer's due time to the next and running the callbacks in
 * between, all on the caller's stack. Timers sit in a map keyed by id, and the earliest is
 * searched for afresh before each firing, because a callback may have added or cancelled some.
 * Both advance and runNext go through fire, which updates the map before the callback runs.
 */
#include "time/ManualScheduler.h"

#include <algorithm>

namespace luxa {

// Starts well away from the clock's epoch so code that subtracts times never sees
// a negative or zero "now".
ManualScheduler::ManualScheduler() : start_(MonotonicTime{} + std::chrono::hours(1)), now_(start_) {}

TimerId ManualScheduler::after(Millis delay, Callback fn) { return add(std::max(delay, Millis{0}), Millis{0}, std::move(fn)); }

TimerId ManualScheduler::every(Millis period, Callback fn) {
    // A period of 0 marks a one-shot in fire, so a repeating timer needs at least 1 ms.
    const Millis p = std::max(period, Millis{1});
    return add(p, p, std::move(fn));
}

TimerId ManualScheduler::add(Millis delay, Millis period, Callback fn) {
    const TimerId id = nextId_++;
    timers_.emplace(id, Entry{now_ + delay, period, std::make_shared<Callback>(std::move(fn))});
    return id;
}

bool ManualScheduler::cancel(TimerId id) { return timers_.erase(id) > 0; }

std::map<TimerId, ManualScheduler::Entry>::iterator ManualScheduler::nextDue() {
    // Ids grow with creation order, so the first minimum found is the oldest timer.
    return std::min_element(timers_.begin(), timers_.end(),
                            [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
}

std::optional<Millis> ManualScheduler::nextDueIn() const {
    if (timers_.empty()) return std::nullopt;
    auto it = std::min_element(timers_.begin(), timers_.end(),
                               [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
    return std::chrono::duration_cast<Millis>(it->second.due - now_);
}

// The timer is erased or rescheduled before its callback runs, because the callback may cancel it
// and leave the iterator dangling. Nothing touches it after runGuarded starts.
void ManualScheduler::fire(std::map<TimerId, Entry>::iterator it) {
    now_ = std::max(now_, it->second.due);
    std::shared_ptr<Callback> fn = it->second.fn;  // survives a cancel from inside
    if (it->second.period.count() == 0) {
        timers_.erase(it);
    } else {
        it->second.due += it->second.period;
    }
    runGuarded(*fn);
}

void ManualScheduler::advance(Millis by) {
    const MonotonicTime target = now_ + std::max(by, Millis{0});
    for (;;) {
        auto it = nextDue();
        // With a 40 ms timer, advance(100ms) fires at 40 and 80, stops at the due time of 120 and
        // leaves now_ at 100.
        if (it == timers_.end() || it->second.due > target) break;
        fire(it);
    }
    now_ = target;
}

bool ManualScheduler::runNext() {
    auto it = nextDue();
    if (it == timers_.end()) return false;
    fire(it);
    return true;
}

}  // namespace luxa
