#pragma once
// Waiting on a condition while the calling thread's Qt events are processed, for
// tests whose main thread receives worker messages.

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace luxa::test {

// Processes the calling thread's events until `done` holds or `timeout` passes;
// whether it held.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

}  // namespace luxa::test
