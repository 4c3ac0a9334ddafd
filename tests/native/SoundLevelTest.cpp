/*
 * Checks the level calculation on samples made in memory, so no sound device is needed. The tests
 * compare the result with the RMS known from the wave's shape, first for a whole block and then
 * for the newest part of a longer read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "SoundLevel.h"

namespace sonobands {
namespace {

std::vector<std::int16_t> sine(double amplitude, std::size_t frames) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < frames; ++i) {
        // 441 Hz at 44100 frames a second makes a period of 100 frames. Each value is pushed
        // twice, once per stereo channel, so the vector holds two samples per frame.
        const auto v = static_cast<std::int16_t>(std::lround(amplitude * 32768 * std::sin(2 * std::numbers::pi * 441 * i / 44100.0)));
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

TEST(SoundLevel, LevelIsTheRmsInTwentyThousandthsOfFullScale) {
    const std::vector<std::int16_t> silence(2048, 0);
    EXPECT_EQ(blockLevel(silence.data(), silence.size()), 0);
    EXPECT_EQ(blockLevel(nullptr, 10), 0);
    EXPECT_EQ(blockLevel(silence.data(), 0), 0);

    for (double amplitude : {0.1, 0.25, 0.5}) {
        const auto tone = sine(amplitude, 4400);  // 44 whole periods
        // Whole periods make the RMS exactly amplitude / sqrt(2), apart from rounding: 0.25 gives
        // about 3536.
        EXPECT_NEAR(blockLevel(tone.data(), tone.size()), amplitude / std::sqrt(2.0) * 20000, 2) << amplitude;
    }

    // The most negative sample has the largest magnitude of its type, so its RMS is full scale.
    const std::vector<std::int16_t> square(2048, -32768);
    EXPECT_EQ(blockLevel(square.data(), square.size()), kMaxLevel);
}

TEST(SoundLevel, ALongReadReportsItsNewestSamplesOnly) {
    // A tone that stops within the read is silence now, and one that starts is
    // heard at its full level.
    auto stops = sine(0.5, 4410);
    // The span counts samples, not frames: these 2048 are 1024 frames out of 4410.
    std::fill(stops.end() - 2048, stops.end(), std::int16_t{0});
    EXPECT_EQ(newestLevel(stops.data(), stops.size(), 2048), 0);

    // 6820 zeros and then 1000 frames of tone, which are 2000 samples, so the span below covers
    // the tone exactly.
    std::vector<std::int16_t> starts(8820 - 2000, 0);
    const auto tone = sine(0.5, 1000);  // 10 whole periods
    starts.insert(starts.end(), tone.begin(), tone.end());
    EXPECT_NEAR(newestLevel(starts.data(), starts.size(), 2000), 0.5 / std::sqrt(2.0) * 20000, 2);

    // Fewer samples than the span: all of them.
    EXPECT_EQ(newestLevel(tone.data(), tone.size(), 1 << 20), blockLevel(tone.data(), tone.size()));
    EXPECT_EQ(newestLevel(nullptr, 0, 2048), 0);
}

}  // namespace
}  // namespace sonobands
