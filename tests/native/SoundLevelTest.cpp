#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "SoundLevel.h"

namespace sonobands {
namespace {

std::vector<std::int16_t> sine(double amplitude, std::size_t frames) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < frames; ++i) {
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
        EXPECT_NEAR(blockLevel(tone.data(), tone.size()), amplitude / std::sqrt(2.0) * 20000, 2) << amplitude;
    }

    const std::vector<std::int16_t> square(2048, -32768);
    EXPECT_EQ(blockLevel(square.data(), square.size()), kMaxLevel);
}

}  // namespace
}  // namespace sonobands
