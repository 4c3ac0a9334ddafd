// sonobands against a private sound server: a null sink is the default sink, a
// known tone is played into it and its monitor is what the library captures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>

#include "ChildProcess.h"
#include "PulseServer.h"
#include "WaitFor.h"
#include "TempDir.h"
#include "native/NativeLibrary.h"

namespace luxa {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::waitUntil;

namespace fs = std::filesystem;

using test::PulseServer;
using test::writeTone;

// The capture belongs to the library, and these wrappers hold no state of it. As the tests below
// show, start() gives 0 for a new capture, 1 if one runs, 2 if a stopped one was resumed and -1 on
// failure; level() gives -1 while none runs.
struct Sonobands {
    NativeLibrary lib = NativeLibrary::open("sonobands");
    std::int32_t start() { return lib.function<std::int32_t (*)()>("startSoundCapture")(); }
    void restart() { lib.function<void (*)()>("reStartSoundCapture")(); }
    void stop() { lib.function<void (*)()>("stopSoundCapture")(); }
    void kill() { lib.function<void (*)()>("killSoundCapture")(); }
    std::int32_t level() { return lib.function<std::int32_t (*)()>("getSoundFftValue")(); }
};

TEST(Sonobands, WithoutSoundServerStartFailsAndReportsNoAudio) {
    test::TempDir dir;
    // Points at a socket that does not exist, so a sound server of the desktop cannot answer. The
    // variable stays set after the test; the next one puts in its own address.
    setenv("PULSE_SERVER", ("unix:" + (dir / "none").string()).c_str(), 1);
    Sonobands s;
    EXPECT_EQ(s.start(), -1);
    EXPECT_EQ(s.level(), -1);
    s.stop();  // nothing runs: nothing to do, no crash
    s.kill();
    EXPECT_EQ(s.start(), -1) << "a failed start leaves nothing behind, so it can be tried again";
    s.kill();
}

TEST(Sonobands, ToneGivesItsLevelSilenceZeroAndTheCaptureStopsAndRestarts) {
    PulseServer server;
    if (!server.ok()) GTEST_SKIP() << server.error();
    setenv("PULSE_SERVER", server.serverAddress().c_str(), 1);
    Sonobands s;

    ASSERT_EQ(s.start(), 0) << test::readFile(server.dir() / "pulse.log");
    EXPECT_EQ(s.start(), 1) << "a second start sees the running capture";
    // Silence is 0, not -1: the capture runs and hears nothing. Polled because the first samples
    // take time to arrive.
    EXPECT_TRUE(waitUntil([&] { return s.level() == 0; }, 3s)) << "silence: " << s.level();

    // amplitude 0.5: RMS 0.3536 of full scale, level 7071
    auto player = server.play(writeTone(server.dir() / "tone.raw", 0.5, 3.0));
    EXPECT_TRUE(waitUntil([&] { return std::abs(s.level() - 7071) < 200; }, 4s)) << "tone: " << s.level();
    player->kill();
    // The capture outlives the player and falls back to silence by itself.
    EXPECT_TRUE(waitUntil([&] { return s.level() == 0; }, 3s)) << "after the tone: " << s.level();

    s.stop();
    EXPECT_EQ(s.level(), -1);
    EXPECT_EQ(s.start(), 2) << "a stopped capture is restarted, not started";
    // Called on a capture that already runs; the quiet tone below shows that it still follows the
    // sink afterwards.
    s.restart();
    player = server.play(writeTone(server.dir() / "quiet.raw", 0.1, 3.0));
    // 0.1 / sqrt(2) * 20000 is 1414. The margin is narrower than for the loud tone, in keeping
    // with the smaller level.
    EXPECT_TRUE(waitUntil([&] { return std::abs(s.level() - 1414) < 60; }, 4s)) << "quiet tone: " << s.level();
    player->kill();

    s.kill();
    EXPECT_EQ(s.level(), -1);
    EXPECT_EQ(s.start(), 0) << "after a kill a start begins from scratch";
    s.kill();
}

}  // namespace
}  // namespace luxa
