#pragma once
// A PulseAudio server of the test's own: no configuration files, anonymous access
// over a socket in a private folder, one null sink ("luxa_null") that is the
// default sink, so a tone played into it is what a capture of the output hears.
// Root needs its own HOME and runtime folder for a per-user server.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ChildProcess.h"
#include "TempDir.h"

namespace luxa::test {

class PulseServer {
public:
    PulseServer();

    bool ok() const { return server_ != nullptr; }
    const std::string& error() const { return error_; }
    // HOME, XDG_RUNTIME_DIR and PULSE_SERVER for a client of this server.
    const std::map<std::string, std::string>& environment() const { return env_; }
    std::string serverAddress() const { return "unix:" + socket_.string(); }
    const std::filesystem::path& dir() const { return dir_.path(); }

    // Plays signed 16-bit stereo 44.1 kHz samples into the null sink.
    std::unique_ptr<ChildProcess> play(const std::filesystem::path& raw) const;

private:
    TempDir dir_;
    std::filesystem::path socket_;
    std::map<std::string, std::string> env_;
    std::unique_ptr<ChildProcess> server_;
    std::string error_;
};

// A 441 Hz sine of `amplitude` (0..1 of full scale) for `seconds`, in the format
// play() takes; returns `file`.
std::filesystem::path writeTone(const std::filesystem::path& file, double amplitude, double seconds);

}  // namespace luxa::test
