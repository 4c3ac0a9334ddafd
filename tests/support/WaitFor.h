#pragma once
// Waiting on a condition in tests that run real threads or processes: ask the
// condition until it holds or the time-out passes, never a fixed sleep.

#include <chrono>
#include <functional>
#include <thread>

namespace luxa::test {

// Polls `done` every 10 ms until it holds or `timeout` passes; whether it held.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace luxa::test
