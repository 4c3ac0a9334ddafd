#pragma once
// The value slider's rules, without a widget: the percentage it shows and the gate
// that thins out its change events.

#include <string>

#include "time/Scheduler.h"

namespace luxa::shell {

// (value - min) / (max - min), raised to `lowestFraction` and capped at 1, as a
// whole percentage with "%". An empty range (max <= min) shows the top of the range
// when value >= max and the lowest fraction otherwise.
std::string sliderPercentText(double value, double min, double max, double lowestFraction);
double sliderFraction(double value, double min, double max, double lowestFraction);

// Passes a change event when more than 5 whole milliseconds have gone since the
// last event it passed on, so a steady drag still moves the value every few
// events, however close together they come. The first event always passes.
class SliderEventGate {
public:
    static constexpr Millis kMinGap{6};

    explicit SliderEventGate(const Clock& clock) : clock_(clock) {}
    bool pass();

private:
    const Clock& clock_;
    bool passedAny_ = false;
    MonotonicTime lastPassed_{};
};

}  // namespace luxa::shell
