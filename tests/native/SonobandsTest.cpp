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
#include "WaitFor.h"
#include "TempDir.h"
#include "native/NativeLibrary.h"

namespace luxa {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::waitUntil;

namespace fs = std::filesystem;

// A PulseAudio server of the test's own: no configuration files, anonymous
// access over a socket in a private folder, one null sink. Root needs its own
// HOME and runtime folder for a per-user server.
class PulseServer {
public:
    PulseServer() {
        fs::create_directories(dir_ / "home");
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all, fs::perm_options::replace);
        socket_ = dir_ / "run" / "native";
        env_ = {{"HOME", (dir_ / "home").string()},
                {"XDG_RUNTIME_DIR", (dir_ / "run").string()},
                {"PULSE_SERVER", "unix:" + socket_.string()}};
        if (!fs::exists("/usr/bin/pulseaudio")) {
            error_ = "pulseaudio is not installed (scripts/setup.sh)";
            return;
        }
        ChildProcess::Options options;
        options.arguments = {"-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                             "--use-pid-file=false", "--log-target=stderr",
                             "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string(),
                             "-L", "module-null-sink sink_name=luxa_null rate=44100 channels=2"};
        options.environment = env_;
        options.stderrFile = dir_ / "pulse.log";
        server_ = std::make_unique<ChildProcess>("/usr/bin/pulseaudio", options);
        if (!waitUntil([&] { return fs::exists(socket_) || !server_->running(); }, 10s) || !fs::exists(socket_)) {
            error_ = "the sound server did not start: " + test::readFile(dir_ / "pulse.log");
            server_.reset();
        }
    }

    bool ok() const { return server_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::map<std::string, std::string>& environment() const { return env_; }
    std::string serverAddress() const { return "unix:" + socket_.string(); }
    const fs::path& dir() const { return dir_.path(); }

    // Plays signed 16-bit stereo 44.1 kHz samples into the null sink.
    std::unique_ptr<ChildProcess> play(const fs::path& raw) const {
        ChildProcess::Options options;
        options.arguments = {"--playback", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                             "--device=luxa_null", raw.string()};
        options.environment = env_;
        options.stderrFile = dir_ / "pacat.log";
        return std::make_unique<ChildProcess>("/usr/bin/pacat", options);
    }

private:
    test::TempDir dir_;
    fs::path socket_;
    std::map<std::string, std::string> env_;
    std::unique_ptr<ChildProcess> server_;
    std::string error_;
};

fs::path writeTone(const fs::path& file, double amplitude, double seconds) {
    std::ofstream out(file, std::ios::binary);
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(
            std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * 441 * static_cast<double>(i) / 44100.0)));
        out.write(reinterpret_cast<const char*>(&v), sizeof v);
        out.write(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return file;
}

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
    EXPECT_TRUE(waitUntil([&] { return s.level() == 0; }, 3s)) << "silence: " << s.level();

    // amplitude 0.5: RMS 0.3536 of full scale, level 7071
    auto player = server.play(writeTone(server.dir() / "tone.raw", 0.5, 3.0));
    EXPECT_TRUE(waitUntil([&] { return std::abs(s.level() - 7071) < 200; }, 4s)) << "tone: " << s.level();
    player->kill();
    EXPECT_TRUE(waitUntil([&] { return s.level() == 0; }, 3s)) << "after the tone: " << s.level();

    s.stop();
    EXPECT_EQ(s.level(), -1);
    EXPECT_EQ(s.start(), 2) << "a stopped capture is restarted, not started";
    s.restart();
    player = server.play(writeTone(server.dir() / "quiet.raw", 0.1, 3.0));
    EXPECT_TRUE(waitUntil([&] { return std::abs(s.level() - 1414) < 60; }, 4s)) << "quiet tone: " << s.level();
    player->kill();

    s.kill();
    EXPECT_EQ(s.level(), -1);
    EXPECT_EQ(s.start(), 0) << "after a kill a start begins from scratch";
    s.kill();
}

}  // namespace
}  // namespace luxa
