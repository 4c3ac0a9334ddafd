/*
 * Runs the screen capture on a timer inside a worker and sends each tick's colours to the main
 * thread. Raw messages to one handler bring either the area list or the layout bits, both passed
 * to the sampler that the ticks use. Pausing and resuming act on the timer, and stopping also
 * releases the library's capture state.
 */
#include "engine/sampling/ScreenThemeColorThread.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/sampling/ScreenColorMessage.h"
#include "model/DebugPrint.h"
#include "model/ErrorLog.h"

namespace luxa::engine {

ScreenThemeColorThread::ScreenThemeColorThread()
    : ScreenThemeColorThread(ScreenThemeColorOutPut::forThisThread().delayMilliseconds(), {}) {}

ScreenThemeColorThread::ScreenThemeColorThread(int intervalMs, CaptureLibraryBinding::Opener opener)
    : WorkerThread(device::kScreenWorkerName), opener_(std::move(opener)) {
    setIntervalMs(std::max(1, intervalMs));
    // The worker comes in as an argument; the lambda captures no pointer that would tie it to one
    // instance.
    addHandler(kAreaHandlerName, [](WorkerThread& self, const device::WorkerMessage& message) {
        if (message.kind != device::MessageKind::raw) return;
        if (const auto* areas = std::get_if<std::vector<int>>(&message.payload)) {
            static_cast<ScreenThemeColorThread&>(self).onAreaList(*areas);
        } else if (const int* layoutBits = std::get_if<int>(&message.payload)) {
            static_cast<ScreenThemeColorThread&>(self).capture().sampler.setLayoutsInUse(
                static_cast<unsigned>(*layoutBits));
        }
    });
}

// The capture state is not copied, only the opener: the copy builds its own sampler and binding on
// first use.
ScreenThemeColorThread::ScreenThemeColorThread(const ScreenThemeColorThread& other)
    : WorkerThread(other), opener_(other.opener_) {}

std::unique_ptr<device::WorkerThread> ScreenThemeColorThread::clone() const {
    return std::make_unique<ScreenThemeColorThread>(*this);
}

ScreenThemeColorThread::Capture& ScreenThemeColorThread::capture() {
    if (!capture_) capture_ = std::make_unique<Capture>(opener_);
    return *capture_;
}

void ScreenThemeColorThread::onAreaList(const std::vector<int>& areas) { capture().sampler.onAreaList(areas); }

void ScreenThemeColorThread::startTask() { startTimer(intervalMs()); }

void ScreenThemeColorThread::startTimer(int periodMs) {
    periodMs_ = periodMs;
    // Started even when paused and stopped right after, so that onResume has a timer to resume.
    timer_.timer.start(scheduler(), Millis(periodMs), [this] { captureTick(); });
    // A paused worker captures nothing: its timer waits for the resume.
    if (isPause()) timer_.timer.stop();
}

void ScreenThemeColorThread::onPause() { timer_.timer.stop(); }

void ScreenThemeColorThread::onResume() {
    if (started()) timer_.timer.resume();
}

void ScreenThemeColorThread::captureTick() {
    // A tick that arrives while the worker is not started ends the timer instead of capturing.
    if (!started()) {
        timer_.timer.stop();
        return;
    }
    if (isPause()) return;
    try {
        ScreenColorSampler& sampler = capture().sampler;
        // An empty list from a failed capture is sent too.
        sendToMain(encodeScreenColors(sampler.captureTick()));
        // A new screen size brings a new period; the next tick comes one new
        // period from now.
        if (sampler.delayMilliseconds() != periodMs_) startTimer(sampler.delayMilliseconds());
    } catch (...) {
        model::reportError(std::current_exception(), std::string(device::kScreenWorkerName) + " capture tick");
    }
}

void ScreenThemeColorThread::onStop() {
    // A worker that never built its capture state has nothing to release, and asking capture()
    // here would build it.
    if (capture_) capture_->sampler.releaseCapture();
    timer_.timer.reset();
}

}  // namespace luxa::engine
