#pragma once
// The level reported for one block of captured audio.
//
// The level is the root mean square of the block's samples (all channels), in
// units of 1/20000 of full scale: silence gives 0, a sine of amplitude a (0-1)
// gives round(a / sqrt(2) * 20000), and loud music (about -12 dBFS RMS) lands
// near 5000, the full scale of the music effects. Capped at 20000, the level of
// a full-scale square wave.

#include <cstddef>
#include <cstdint>

namespace sonobands {

inline constexpr double kLevelPerFullScale = 20000.0;
inline constexpr std::int32_t kMaxLevel = 20000;

// `samples` holds `count` signed 16-bit samples; 0 for an empty block.
std::int32_t blockLevel(const std::int16_t* samples, std::size_t count);

// The level of the last `newest` of `count` samples (all of them when fewer):
// what a read longer than a level's span reports.
std::int32_t newestLevel(const std::int16_t* samples, std::size_t count, std::size_t newest);

}  // namespace sonobands
