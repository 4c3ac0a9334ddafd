#pragma once
// The delayed steps of one page: cancelled together when the page closes or goes,
// so a step never runs on a page that is gone. A step armed under a slot name
// replaces the pending step of that slot (a new switch cancels the old one).

#include <map>
#include <string>
#include <vector>

#include "time/Scheduler.h"

namespace luxa::shell {

class PageTimers {
public:
    // `scheduler` must outlive the timers.
    explicit PageTimers(Scheduler& scheduler) : scheduler_(scheduler) {}
    PageTimers(const PageTimers&) = delete;
    PageTimers& operator=(const PageTimers&) = delete;

    void after(Millis delay, Scheduler::Callback fn);
    void afterReplacing(const std::string& slot, Millis delay, Scheduler::Callback fn);
    void cancel(const std::string& slot);
    void cancelAll();
    std::size_t pendingCount() const;
    Scheduler& scheduler() { return scheduler_; }

private:
    Scheduler& scheduler_;
    std::vector<ScopedTimer> loose_;
    std::map<std::string, ScopedTimer> slots_;
};

}  // namespace luxa::shell
