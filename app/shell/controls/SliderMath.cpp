/*
 * Turns a slider value into a bounded fraction and its text, and times which change events go
 * through.
 */
#include "shell/controls/SliderMath.h"

#include <cmath>

namespace luxa::shell {

double sliderFraction(double value, double min, double max, double lowestFraction) {
    double fraction = 0;
    if (max > min) {
        fraction = (value - min) / (max - min);
    } else {
        fraction = value >= max ? 1.0 : 0.0;
    }
    // A NaN or infinite fraction fails the finite test and becomes the lowest one too.
    if (!std::isfinite(fraction) || fraction < lowestFraction) fraction = lowestFraction;
    if (fraction > 1) fraction = 1;
    return fraction;
}

std::string sliderPercentText(double value, double min, double max, double lowestFraction) {
    const double percent = sliderFraction(value, min, max, lowestFraction) * 100.0;
    return std::to_string(static_cast<long>(std::lround(percent))) + "%";
}

bool SliderEventGate::pass() {
    const MonotonicTime now = clock_.now();
    if (passedAny_ && now - lastPassed_ < kMinGap) return false;
    passedAny_ = true;
    // Only a passed event moves the mark: events every 4 ms pass at 0, 8 and 16.
    lastPassed_ = now;
    return true;
}

}  // namespace luxa::shell
