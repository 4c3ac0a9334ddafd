#pragma once
// Per-thread timers and the monotonic clock.
//
// Every timed behaviour of LUXA (the 60 ms sender tick, the 1 s port scan, the
// 600 ms worker resume, effect steps...) goes through this interface, so the same
// code runs on a real Qt event loop and, in tests, on a FakeScheduler whose time
// only moves when the test says so.
//
// A scheduler belongs to one thread: create timers, cancel them and read the clock
// from that thread only. Callbacks run on that thread. An exception thrown by a
// callback never escapes the scheduler: it is handed to the error handler and a
// periodic timer keeps running.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>

namespace luxa {

using Millis = std::chrono::milliseconds;
using MonotonicTime = std::chrono::steady_clock::time_point;

// 0 is never a valid timer id, so it can stand for "no timer".
using TimerId = std::uint64_t;
inline constexpr TimerId kNoTimer = 0;

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time: never goes back, unaffected by wall-clock changes.
    virtual MonotonicTime now() const = 0;
};

class Scheduler : public Clock {
public:
    using Callback = std::function<void()>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    // Runs `fn` once, `delay` from now (a negative delay counts as 0).
    virtual TimerId after(Millis delay, Callback fn) = 0;
    // Runs `fn` every `period` (at least 1 ms), the first time one period from now.
    virtual TimerId every(Millis period, Callback fn) = 0;
    // Stops a timer. Safe with kNoTimer, with a timer that already fired or was
    // cancelled, and from inside any callback (including the timer's own).
    // Returns true when a pending timer was stopped.
    virtual bool cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;

    // Where exceptions thrown by callbacks go. The default writes a debug print.
    void setErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

protected:
    void runGuarded(const Callback& fn) noexcept;

private:
    ErrorHandler errorHandler_;
};

// Cancels its timer when it goes out of scope or is reassigned; owners of a
// single recurring timer hold one of these instead of a bare id.
class ScopedTimer {
public:
    ScopedTimer() = default;
    ScopedTimer(Scheduler& scheduler, TimerId id) : scheduler_(&scheduler), id_(id) {}
    ScopedTimer(ScopedTimer&& other) noexcept { *this = std::move(other); }
    ScopedTimer& operator=(ScopedTimer&& other) noexcept;
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    ~ScopedTimer() { reset(); }

    void reset();
    bool isActive() const { return scheduler_ != nullptr && scheduler_->isActive(id_); }
    TimerId id() const { return id_; }

private:
    Scheduler* scheduler_ = nullptr;
    TimerId id_ = kNoTimer;
};

}  // namespace luxa
