/*
 * Moves the step counter that paces the templates and turns raw levels into bounded numbers.
 */
#include "engine/templates/EffectTemplate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace luxa::engine {

void EffectTemplate::advanceStep(int n) {
    if (n == 0) return;
    counter += n;
    // The overshoot is dropped: with period 20, counter 18 and n = 5 give 0, not 3.
    if (counter >= period) counter = 0;
}

void EffectTemplate::reset() {
    counter = 0;
    period = kDefaultTemplatePeriod;
}

int truncToInt(double x) {
    if (std::isnan(x)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
    if (x <= lo) return std::numeric_limits<int>::min();
    if (x >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(x);
}

double clampLevel(double x) {
    // std::clamp would return NaN unchanged, because comparisons with NaN are false.
    if (std::isnan(x)) return 0.0;
    return std::clamp(x, 0.0, 1.0);
}

}  // namespace luxa::engine
