/*
 * Runs a private sound server with a null sink in its own folder, and plays raw files into that
 * sink. The constructor leaves either a running server or a message in error_, and play() starts a
 * client with the same env_, so both use the same socket. writeTone() produces samples in the
 * format play() announces.
 */
#include "PulseServer.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

#include "WaitFor.h"

namespace luxa::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

PulseServer::PulseServer() {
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
    // The wait also ends when the server dies, so a failed start need not use up the 10 seconds;
    // the second check of the socket then tells failure from success.
    if (!waitUntil([&] { return fs::exists(socket_) || !server_->running(); }, 10s) || !fs::exists(socket_)) {
        error_ = "the sound server did not start: " + readFile(dir_ / "pulse.log");
        server_.reset();
    }
}

// Returns without waiting for playback to end. The caller owns the player, and destroying it early
// kills it and cuts the sound.
std::unique_ptr<ChildProcess> PulseServer::play(const fs::path& raw) const {
    ChildProcess::Options options;
    options.arguments = {"--playback", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                         "--device=luxa_null", raw.string()};
    options.environment = env_;
    options.stderrFile = dir_ / "pacat.log";
    return std::make_unique<ChildProcess>("/usr/bin/pacat", options);
}

// At 441 Hz and 44100 frames a second one period is exactly 100 frames; with amplitude 1, frame 25
// is the peak, 32767. Amplitudes above 1 would not fit the 16-bit sample.
fs::path writeTone(const fs::path& file, double amplitude, double seconds) {
    std::ofstream out(file, std::ios::binary);
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(
            std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * 441 * static_cast<double>(i) / 44100.0)));
        // The same sample goes out twice, for left and right, so a frame is 4 bytes and one second
        // is 176400.
        out.write(reinterpret_cast<const char*>(&v), sizeof v);
        out.write(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return file;
}

}  // namespace luxa::test
