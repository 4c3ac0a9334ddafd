/*
 * Reduces signed 16-bit samples to one capped loudness number: newestLevel only picks the tail of
 * the buffer, and blockLevel does the arithmetic.
 */
#include "SoundLevel.h"

#include <cmath>

namespace sonobands {

std::int32_t blockLevel(const std::int16_t* samples, std::size_t count) {
    if (samples == nullptr || count == 0) return 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s = samples[i] / 32768.0;
        sum += s * s;
    }
    const double level = std::sqrt(sum / static_cast<double>(count)) * kLevelPerFullScale;
    if (!(level < kMaxLevel)) return kMaxLevel;
    return static_cast<std::int32_t>(std::lround(level));
}

std::int32_t newestLevel(const std::int16_t* samples, std::size_t count, std::size_t newest) {
    if (samples == nullptr || newest >= count) return blockLevel(samples, count);
    // With 8820 samples and a newest of 2048, reading begins at sample 6772.
    return blockLevel(samples + (count - newest), newest);
}

}  // namespace sonobands
