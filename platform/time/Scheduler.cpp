/*
 * Runs timer callbacks so that no exception leaves them, and ties a timer's life to its owner
 * through ScopedTimer.
 */
#include "time/Scheduler.h"

#include <cstdio>
#include <stdexcept>

namespace luxa {

void Scheduler::runGuarded(const Callback& fn) noexcept {
    try {
        fn();
    } catch (...) {
        auto error = std::current_exception();
        if (errorHandler_) {
            try {
                errorHandler_(error);
                return;
            } catch (...) {
                // fall through to the debug print
            }
        }
        // Reached when there is no handler or the handler itself threw. Rethrowing the stored
        // exception is the way to get at its type and message.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "timer callback failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "timer callback failed with a non-standard exception\n");
        }
    }
}

ScopedTimer& ScopedTimer::operator=(ScopedTimer&& other) noexcept {
    if (this != &other) {
        // The timer held so far is cancelled before the new one is taken over. The source is then
        // emptied, or its destructor would cancel the timer that was just moved.
        reset();
        scheduler_ = other.scheduler_;
        id_ = other.id_;
        other.scheduler_ = nullptr;
        other.id_ = kNoTimer;
    }
    return *this;
}

void ScopedTimer::reset() {
    if (scheduler_ != nullptr) scheduler_->cancel(id_);
    scheduler_ = nullptr;
    id_ = kNoTimer;
}

}  // namespace luxa
