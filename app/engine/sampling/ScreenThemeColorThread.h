#pragma once
// The screen worker: captures the colours of every capture area on each tick
// while it runs and sends them to the main thread's "SynController" listener.
//
// The main thread resumes it when a screen mode becomes active and posts it the
// areas of all four layouts (a plain list of ints, screen pixels); it pauses it
// otherwise. It may also post which layouts the products read (a plain int, one
// bit per layout): only those are coloured. The capture period starts at the main thread's value and follows the
// screen size the library reports, so a change of resolution also changes how
// often the screen is captured. While paused its timer does not run (it keeps
// its beat for the resume).

#include <memory>

#include "device/PhasedTimer.h"
#include "device/WorkerNames.h"
#include "device/WorkerThread.h"
#include "engine/sampling/ScreenColorSampler.h"

namespace luxa::engine {

class ScreenThemeColorThread final : public device::WorkerThread {
public:
    static constexpr const char* kAreaHandlerName = "ScreenThemeColorThreadHandlerListener";

    // The period of the main thread's screen (its ScreenThemeColorOutPut).
    ScreenThemeColorThread();
    // A given period and library (tests; the library opener runs on the worker thread).
    ScreenThemeColorThread(int intervalMs, CaptureLibraryBinding::Opener opener);

    ScreenThemeColorThread(const ScreenThemeColorThread& other);
    std::unique_ptr<device::WorkerThread> clone() const override;

    // The worker thread's capture state; null before its first area list or tick.
    const ScreenColorSampler* sampler() const { return capture_ ? &capture_->sampler : nullptr; }
    int capturePeriodMs() const { return periodMs_; }

protected:
    void startTask() override;
    void onStop() override;
    void onPause() override;
    void onResume() override;

private:
    struct Capture {
        explicit Capture(CaptureLibraryBinding::Opener opener)
            : binding(std::move(opener)), output(binding), sampler(binding, output) {}
        CaptureLibraryBinding binding;
        ScreenThemeColorOutPut output;
        ScreenColorSampler sampler;
    };

    Capture& capture();
    void onAreaList(const std::vector<int>& areas);
    void captureTick();
    void startTimer(int periodMs);

    CaptureLibraryBinding::Opener opener_;
    std::unique_ptr<Capture> capture_;  // made on the worker thread, never copied
    // Copies (made before the spawn) start without a timer.
    struct CaptureTimer {
        CaptureTimer() = default;
        CaptureTimer(const CaptureTimer&) {}
        CaptureTimer& operator=(const CaptureTimer&) = delete;
        device::PhasedTimer timer;
    };
    CaptureTimer timer_;
    int periodMs_ = 0;
};

}  // namespace luxa::engine
