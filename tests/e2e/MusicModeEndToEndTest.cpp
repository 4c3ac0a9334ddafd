// Music mode with the real program: the simulated bar follows the level of the
// computer's sound output, here a private sound server whose null sink plays a
// tone or nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "PulseServer.h"
#include "SimulatedBars.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

std::size_t litLamps(const devsim::DeviceSimulator& bar) {
    const std::string letters = lastLampLetters(bar);
    return static_cast<std::size_t>(std::count_if(letters.begin(), letters.end(), [](char c) { return c != '.'; }));
}

TEST(MusicModeEndToEnd, TheBarRisesWithATone) {
    PulseServer sound;
    ASSERT_TRUE(sound.ok()) << sound.error();
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa({{bar.portPath()}, {}, sound.environment()});
    ASSERT_TRUE(luxa.started()) << luxa.error();

    ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s)) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-musicMode", 10s));
    ASSERT_NE(luxa.waitFor("MusicPage", 10s), nullptr);

    // The first entry lets the level rise from both sides: silence lights
    // (almost) nothing, a loud tone most of the bar.
    ASSERT_TRUE(luxa.waitUntil([&] { return colourFrameCount(bar) > 0 && litLamps(bar) <= 4; }, 30s))
        << "silence: " << lastLampLetters(bar) << "\n" << luxa.errorLog();
    auto tone = sound.play(writeTone(sound.dir() / "tone.raw", 0.8, 20.0));
    EXPECT_TRUE(luxa.waitUntil([&] { return litLamps(bar) >= 16; }, 15s)) << "tone: " << lastLampLetters(bar);
    tone->kill();
    EXPECT_TRUE(luxa.waitUntil([&] { return litLamps(bar) <= 4; }, 15s)) << "after the tone: " << lastLampLetters(bar);
    EXPECT_EQ(luxa.savedPreferences().value("modeIndex", -1), 6) << "music mode";
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

}  // namespace
}  // namespace luxa::test
