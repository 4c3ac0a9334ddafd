/*
 * Keeps a page's delayed steps as scoped timers, unnamed ones in a list and named ones in a map,
 * so that clearing both drops them together.
 */
#include "shell/page/PageTimers.h"

#include <algorithm>

namespace luxa::shell {

void PageTimers::after(Millis delay, Scheduler::Callback fn) {
    // Timers that have run are removed only here, which keeps the list from growing.
    std::erase_if(loose_, [](const ScopedTimer& t) { return !t.isActive(); });
    loose_.emplace_back(scheduler_, scheduler_.after(delay, std::move(fn)));
}

void PageTimers::afterReplacing(const std::string& slot, Millis delay, Scheduler::Callback fn) {
    slots_[slot] = ScopedTimer(scheduler_, scheduler_.after(delay, std::move(fn)));
}

void PageTimers::cancel(const std::string& slot) { slots_.erase(slot); }

void PageTimers::cancelAll() {
    loose_.clear();
    slots_.clear();
}

std::size_t PageTimers::pendingCount() const {
    auto active = [](const ScopedTimer& t) { return t.isActive(); };
    std::size_t n = static_cast<std::size_t>(std::count_if(loose_.begin(), loose_.end(), active));
    // A slot keeps its entry after its step has run, so being in the map does not mean pending.
    for (const auto& [slot, timer] : slots_) n += timer.isActive() ? 1 : 0;
    return n;
}

}  // namespace luxa::shell
