/*
 * Turns audio levels into beats and recolours side sets in place. A level becomes a fraction, the
 * fraction starts a beat, and the beat state then shapes each list until advanceBeat ends it.
 * Drawing only reads the state, so several products can be drawn from one counter value.
 */
#include "engine/router/FrameSteps.h"

#include <algorithm>
#include <cmath>

namespace luxa::engine {

using model::RgbColor;

model::RgbColor& setHsv(RgbColor& colour, double hue, double saturation, double value) {
    const double h = (std::isnan(hue) || hue < 0.0 || hue > 360.0) ? 0.0 : hue;
    colour = RgbColor::fromHsv(h, saturation, value);  // clamps saturation and value
    return colour;
}

double beatLevelFraction(double level) {
    // std::clamp would let NaN through. Example: level 625 gives 0.25 and so 0.5.
    if (std::isnan(level)) return 0.0;
    return std::sqrt(std::clamp(level / kBeatFullScale, 0.0, 1.0));
}

void startBeatCycle(MusicBeatState& state, double x) {
    if (x == 0.0 || std::isnan(x)) {
        state.reset();
        return;
    }
    // A running beat is not restarted, however loud the new level.
    if (!state.isIdle()) return;
    const double fraction = std::clamp(x, 0.0, 1.0);
    state.counter = 0;
    // Example: x = 0.5 gives round(1.5) + 3 = 5 frames.
    state.cycle = static_cast<int>(std::round(3.0 * (1.0 - fraction))) + 3;  // halves away from zero
    state.intensity = fraction;
}

std::vector<RgbColor>& applyBeatToList(std::vector<RgbColor>& colours, const MusicBeatState& state) {
    for (RgbColor& colour : colours) {
        const model::Hsv hsv = colour.toHsv();
        setHsv(colour, hsv.hue, hsv.saturation * kMusicSyncBoost, hsv.value * kMusicSyncBoost);
    }
    const double t = state.intensity;
    const double c = state.counter;
    const double cycle = state.cycle;
    // An idle state has intensity 0, so its colours keep the boost alone.
    if (!(t > 0.0) || !(cycle > 0.0)) return colours;

    for (RgbColor& colour : colours) {
        const model::Hsv hsv = colour.toHsv();
        const double v = hsv.value;
        const double s = hsv.saturation;
        double v2 = 0.0;
        double s2 = 0.0;
        if (c < cycle) {
            const double w = c / (kBeatTail * cycle) - 1.0;
            v2 = v * (1.0 + kBeatValueSwing * t * w) + kBeatLift * t * v;
            s2 = s * (1.0 + kBeatSaturationSwing * t * w) + kBeatLift * t * s;
        } else {
            v2 = v - kBeatValueSwing * t * v * c / cycle;
            s2 = s - kBeatSaturationSwing * t * s * c / cycle;
        }
        // Example with t = 1, cycle 3, c = 4: v = 0.9 would sink to 0.06 and so returns to 0.9.
        if (v2 < kDarkLimit && v > kDarkLimit) v2 = v;
        if (s2 < kDarkLimit && s > kDarkLimit) s2 = s;
        setHsv(colour, hsv.hue, s2, v2);
    }
    return colours;
}

model::SideColorSet& applyMusicBeat(model::SideColorSet& sides, const MusicBeatState& state) {
    forEachSide(sides, [&state](std::vector<RgbColor>& list) { applyBeatToList(list, state); });
    return sides;
}

void advanceBeat(MusicBeatState& state) {
    state.counter += 1;
    // With cycle 3 the limit is 4.5, so counters 0 to 4 are drawn and 5 resets. An idle state
    // moves from -1 to 0, which exceeds -1.5, and so stays idle.
    if (state.counter > kBeatTail * state.cycle) state.reset();
}

model::SideColorSet& applyBrightness(model::SideColorSet& sides, double b) {
    forEachSide(sides, [b](std::vector<RgbColor>& list) {
        for (RgbColor& colour : list) colour.setBrightness(colour.toHsv().value * b);
    });
    return sides;
}

const RgbColor& giveLightColor() {
    thread_local const RgbColor colour = RgbColor{255, 220, 220}.setBrightness(0.115);
    return colour;
}

model::SideColorSet& giveLight(model::SideColorSet& sides) {
    forEachSide(sides, [](std::vector<RgbColor>& list) {
        for (RgbColor& colour : list) {
            if (colour.toHsv().value < kDarkLimit) colour = giveLightColor();
        }
    });
    return sides;
}

}  // namespace luxa::engine
