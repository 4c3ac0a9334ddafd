#pragma once
// A program started by a test, with its own environment and working folder; its
// standard error is kept in a file the test can read.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace luxa::test {

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> arguments;            // after the program path
        std::map<std::string, std::string> environment; // added to (or replacing in) the test's own
        std::filesystem::path workingDir;               // empty: the test's current folder
        std::filesystem::path stderrFile;               // empty: inherit
    };

    ChildProcess(const std::filesystem::path& program, const Options& options);
    ~ChildProcess();  // kills the program when it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Waits up to `timeout` for the exit; the exit code, or nothing on time-out or a
    // death by signal.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    void kill();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::string readFile(const std::filesystem::path& path);

}  // namespace luxa::test
