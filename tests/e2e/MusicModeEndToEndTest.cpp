// Music mode with the real program: the simulated bar follows the level of the
// computer's sound output, here a private sound server whose null sink plays a
// tone or nothing. Also from an installed copy of the program whose shipped
// configuration files are links, as packaged and linked installs make them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "ChildProcess.h"
#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "ProgramCopy.h"
#include "ProgramOptions.h"
#include "PulseServer.h"
#include "SimulatedBars.h"
#include "WaitFor.h"
#include "XvfbDisplay.h"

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

struct Install {
    const char* name;
    ShippedFiles shipped;
};

void PrintTo(const Install& install, std::ostream* out) { *out << install.name; }

class MusicModeFromAnInstall : public ::testing::TestWithParam<Install> {};

// The program started on its own from the install, lights on at the start in
// music mode: the built-in music entries come from the shipped file.
TEST_P(MusicModeFromAnInstall, TheBarRisesWithATone) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    PulseServer sound;
    ASSERT_TRUE(sound.ok()) << sound.error();
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    TempDir work;
    const auto program = installCopy(LUXA_EXECUTABLE, work / "program", GetParam().shipped);
    setShippedPreferences(program, {{"modeIndex", 6}, {"isStartAppLightKey", true}});

    std::filesystem::create_directories(work / "run");
    ChildProcess::Options options = programOptions(display.name(), work / "run", work / "err");
    options.environment["LUXA_EXTRA_SERIAL_PORTS"] = bar.portPath();
    for (const auto& [name, value] : sound.environment()) options.environment[name] = value;
    ChildProcess luxa(program, options);
    const auto failure = [&] { return readFile(work / "err") + readFile(work / "run" / "user" / "error_log.txt"); };

    ASSERT_TRUE(waitUntil([&] { return colourFrameCount(bar) > 0 && litLamps(bar) <= 4; }, 30s))
        << "silence: " << lastLampLetters(bar) << "\n" << failure();
    auto tone = sound.play(writeTone(sound.dir() / "tone.raw", 0.8, 20.0));
    EXPECT_TRUE(waitUntil([&] { return litLamps(bar) >= 16; }, 15s)) << "tone: " << lastLampLetters(bar) << "\n" << failure();
    tone->kill();
    EXPECT_EQ(readFile(work / "run" / "user" / "error_log.txt"), "") << "nothing shipped was refused";
}

INSTANTIATE_TEST_SUITE_P(Installs, MusicModeFromAnInstall,
                         ::testing::Values(Install{"PlainCopy", ShippedFiles::copied},
                                           Install{"LinkedConfigFiles", ShippedFiles::linked}),
                         [](const ::testing::TestParamInfo<Install>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace luxa::test
