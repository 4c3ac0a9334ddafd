#pragma once
// The colour steps of a screen frame in the sync, movie and game modes: the music
// beat, brightness and the give-light rule. Each changes the colours of the sides
// in place and returns the sides.
//
// The music beat. While music sync is on, every colour gets its saturation and
// value boosted by 1.3. A non-zero audio level (as a fraction x of full scale 2500,
// square-rooted) starts a beat when none runs: it lasts `cycle` = round(3 (1 - x)) + 3
// screen frames (3 for a loud level, 6 for a faint one) and then a tail of half a
// cycle. With t = x, c the frame counter and L the cycle:
//   rising (c < L):   v' = v (1 + 0.7 t w) + 0.2 t v,  w = c / (1.5 L) - 1  (negative)
//   falling (c >= L): v' = v - 0.7 t v c / L
// and the same for the saturation with 0.1 instead of 0.7. The value dips to
// v (1 - 0.5 t) when the beat starts, climbs back towards v, drops to v (1 - 0.7 t)
// at c = L and falls further until the beat ends. A colour that would sink below
// the dark limit 0.065 from above snaps back to its boosted value: the curve's
// bottom is a flash back to full. The counter advances once per screen frame.

#include <vector>

#include "model/RgbColor.h"
#include "model/SideColorSet.h"

namespace luxa::engine {

inline constexpr double kBeatFullScale = 2500.0;
inline constexpr double kMusicSyncBoost = 1.3;
inline constexpr double kBeatValueSwing = 0.7;
inline constexpr double kBeatSaturationSwing = 0.1;
inline constexpr double kBeatLift = 0.2;
inline constexpr double kBeatTail = 1.5;
inline constexpr double kDarkLimit = 0.065;
inline constexpr double kKeyFrameSmoothing = 0.5;

struct MusicBeatState {
    int cycle = -1;          // length of the beat in screen frames, 3 to 6
    int counter = -1;        // frames since the beat started
    double intensity = 0.0;  // the level fraction that started it, 0 to 1

    bool isIdle() const { return counter < 0 || cycle < 0; }
    void reset() { *this = MusicBeatState{}; }
};

// Writes the HSV colour into `colour` and returns it: a hue below 0 or above 360
// (or not a number) becomes 0; saturation and value are clamped to 0..1.
model::RgbColor& setHsv(model::RgbColor& colour, double hue, double saturation, double value);

// sqrt(level / full scale), with the quotient kept to 0..1.
double beatLevelFraction(double level);

// x = 0 ends the beat; any other x starts one when none runs.
void startBeatCycle(MusicBeatState& state, double x);
// The boost and the beat curve for one list of colours.
std::vector<model::RgbColor>& applyBeatToList(std::vector<model::RgbColor>& colours, const MusicBeatState& state);
// applyBeatToList on the five sides with the same state; the counter is not moved.
model::SideColorSet& applyMusicBeat(model::SideColorSet& sides, const MusicBeatState& state);
// One screen frame later: the counter moves on, and the beat ends after 1.5 cycles.
void advanceBeat(MusicBeatState& state);

// Every colour's HSV value times b (clamped to 0..1), hue and saturation kept.
model::SideColorSet& applyBrightness(model::SideColorSet& sides, double b);

// (255, 220, 220) at HSV value 0.115: the dim light that stands in for black.
const model::RgbColor& giveLightColor();
// Every colour darker than the dark limit becomes the give-light colour.
model::SideColorSet& giveLight(model::SideColorSet& sides);

// Calls fn on each of the five side lists, in the flat order rightBottom, right,
// top, left, leftBottom.
template <class Fn>
void forEachSide(model::SideColorSet& sides, Fn&& fn) {
    fn(sides.rightBottom);
    fn(sides.right);
    fn(sides.top);
    fn(sides.left);
    fn(sides.leftBottom);
}

}  // namespace luxa::engine
