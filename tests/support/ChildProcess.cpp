/*
 * Starts a program with fork and execve and follows it until it has been reaped. The constructor
 * launches it; running() polls without blocking and records an ordinary exit in status_, and
 * waitForExit(), kill() and the destructor all go through running(). Once status_ is set, the pid
 * is neither waited for nor signalled again, because the system may give that number to another
 * process.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace luxa::test {

ChildProcess::ChildProcess(const std::filesystem::path& program, const Options& options) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : options.environment) env[key] = value;

    // The pointers in envp point into these strings, so the vector must be complete before any
    // address is taken. Building this and argv before the fork leaves the child nothing to
    // allocate.
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : env) envStrings.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::string programPath = program.string();
    std::vector<std::string> args{programPath};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A failed child must leave through _exit, which skips the parent's exit handlers and
        // copied stdio buffers. 126 reports a bad working folder, 127 a failed execve.
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(126);
        if (!options.stderrFile.empty()) {
            const int fd = ::open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) dup2(fd, STDERR_FILENO);
        }
        execve(programPath.c_str(), argv.data(), envp.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) kill();
}

bool ChildProcess::running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    // -1 marks a death by signal; real exit codes are 0 to 255, so waitForExit() can tell them
    // apart.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!status_ || *status_ < 0) return std::nullopt;
    return status_;
}

void ChildProcess::kill() {
    if (!running()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Blocks until the killed process is reaped, so it leaves no zombie.
    waitpid(pid_, &status, 0);
    status_ = -1;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace luxa::test
