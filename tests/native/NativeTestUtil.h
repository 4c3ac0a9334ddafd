#pragma once
// Helpers for the tests of the native libraries as the application loads them.

#include <chrono>
#include <functional>
#include <thread>

namespace luxa::test {

// Asks `done` until it holds or `timeout` has passed; whether it held.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace luxa::test
