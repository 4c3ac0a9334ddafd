// Music mode with the real program: the simulated bar follows the level of the
// computer's sound output, here a private sound server whose null sink plays a
// tone or nothing. Also from an installed copy of the program whose shipped
// configuration files are links, as packaged and linked installs make them.

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>

#include "ChildProcess.h"
#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "ProgramCopy.h"
#include "ProgramOptions.h"
#include "PulseServer.h"
#include "SimulatedBars.h"
#include "TempDir.h"
#include "WaitFor.h"
#include "XvfbDisplay.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

std::size_t litLamps(const devsim::DeviceSimulator& bar) {
    const std::string letters = lastLampLetters(bar);
    return static_cast<std::size_t>(std::count_if(letters.begin(), letters.end(), [](char c) { return c != '.'; }));
}

// Counts the notices that say there is no sound to follow, each once, while the
// test runs the event loop.
class NoAudioNotices {
public:
    explicit NoAudioNotices(LuxaSession& luxa) {
        timer_.callOnTimeout([this, &luxa] {
            for (QWidget* toast : luxa.findAll("NoAudioToast")) {
                if (toast->property("counted").toBool()) continue;
                toast->setProperty("counted", true);
                ++count_;
            }
        });
        timer_.start(20);
    }
    int count() const { return count_; }

private:
    QTimer timer_;
    int count_ = 0;
};

TEST(MusicModeEndToEnd, TheBarRisesWithATone) {
    PulseServer sound;
    ASSERT_TRUE(sound.ok()) << sound.error();
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa({{bar.portPath()}, {}, sound.environment()});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    NoAudioNotices notices(luxa);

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
    EXPECT_EQ(notices.count(), 0) << "the sound is there: nothing to tell";
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

// Without a sound server the lights cannot follow the music: the window says
// so once when music mode is chosen, not over and over while it stays on, and
// once more when it is chosen again.
TEST(MusicModeEndToEnd, WithoutASoundServerTheWindowSaysWhyOnce) {
    TempDir nowhere;
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa({{bar.portPath()}, {}, {{"PULSE_SERVER", "unix:" + (nowhere / "no-server").string()}}});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    NoAudioNotices notices(luxa);

    ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s)) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-musicMode", 10s));
    ASSERT_NE(luxa.waitFor("MusicPage", 10s), nullptr);
    EXPECT_TRUE(luxa.waitUntil([&] { return notices.count() > 0; }, 15s)) << luxa.errorLog();
    // Longer than a notice stays: a repeated one would have come by now.
    luxa.settle(6s);
    EXPECT_EQ(notices.count(), 1);
    ASSERT_NE(luxa.find("MusicPage"), nullptr) << "still in music mode";

    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-colorMode", 10s));
    ASSERT_NE(luxa.waitFor("ColorPage", 10s), nullptr);
    luxa.settle(1s);
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-musicMode", 10s));
    EXPECT_TRUE(luxa.waitUntil([&] { return notices.count() == 2; }, 15s)) << "chosen again";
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
