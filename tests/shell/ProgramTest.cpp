// The real LUXA program on a private X server with a simulated light bar: its
// start lets the device thread run, which finds and identifies the bar, and a
// click on the window's close button runs the exit sequence and ends the program
// with exit code 0, every worker thread ended. With "isCloseAppToOffLightKey" set,
// every way out (the close button, SIGTERM, SIGINT, SIGHUP) leaves the bar dark,
// also on a machine whose every core is busy, and an exit signal ends the program
// within seconds with the bar dark even when its main thread does not answer.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "WaitFor.h"
#include "ChildProcess.h"
#include "DeviceSimulator.h"
#include "ProgramCopy.h"
#include "ProgramOptions.h"
#include "TempDir.h"
#include "X11Windows.h"
#include "XvfbDisplay.h"
#include "device/WireProtocol.h"

namespace luxa::shell::test {
namespace {

using luxa::test::waitUntil;

using namespace std::chrono_literals;
using luxa::test::ChildProcess;
using luxa::test::programOptions;
using luxa::test::readFile;
using luxa::test::X11Windows;

bool receivedIdentify(const devsim::DeviceSimulator& sim) {
    for (const auto& frame : sim.receivedFrames()) {
        if (frame.size() > 2 && frame[2] == device::command::kIdentify) return true;
    }
    return false;
}

TEST(Program, IdentifiesASimulatedLightBarAndExitsWithZeroWhenClosed) {
    luxa::test::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    luxa::test::TempDir work;

    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();

    ChildProcess::Options options = programOptions(display.name(), work.path(), work / "err");
    options.environment["LUXA_EXTRA_SERIAL_PORTS"] = bar.portPath();
    // The program never writes into its own folder: it keeps copies in the user folder.
    const auto shipped = std::filesystem::path(LUXA_EXECUTABLE).parent_path() / "data" / "assets" / "config";
    const std::string shippedPreferences = readFile(shipped / "config.json");
    const std::string shippedColours = readFile(shipped / "colorConfig.json");
    ChildProcess luxa(LUXA_EXECUTABLE, options);

    X11Windows windows(display.name());
    ASSERT_TRUE(windows.ok());
    const auto window = windows.waitForMapped("LUXA", 20s);
    ASSERT_TRUE(window.has_value()) << readFile(work / "err");

    EXPECT_TRUE(waitUntil([&] { return receivedIdentify(bar); }, 20s))
        << "the device thread never asked the bar who it is\n" << readFile(work / "err");
    EXPECT_TRUE(luxa.running());

    windows.requestClose(*window);
    EXPECT_EQ(luxa.waitForExit(20s), std::optional<int>(0)) << readFile(work / "err");
    const std::string err = readFile(work / "err");
    EXPECT_EQ(err.find("did not end"), std::string::npos) << err;
    EXPECT_EQ(err.find("QThread"), std::string::npos) << err;
    EXPECT_EQ(readFile(work / "user" / "error_log.txt"), "") << "the start reported no error";
    EXPECT_EQ(readFile(shipped / "config.json"), shippedPreferences);
    EXPECT_EQ(readFile(shipped / "colorConfig.json"), shippedColours);
    EXPECT_FALSE(readFile(work / "user" / "config.json").empty());
    EXPECT_EQ(readFile(work / "user" / "builtInColorConfig.json"), shippedColours);
}

// ---- the exit with the lights off --------------------------------------------

bool isAllBlackColourFrame(const device::Bytes& frame) {
    // AA 55 01 <length> 00, then r, g, b per lamp, then 0D 0A.
    if (frame.size() < 11 || frame[2] != device::command::kColor) return false;
    return std::all_of(frame.begin() + 6, frame.end() - 2, [](std::uint8_t b) { return b == 0; });
}

std::vector<device::Bytes> colourFrames(const devsim::DeviceSimulator& sim) {
    std::vector<device::Bytes> out;
    for (const auto& frame : sim.receivedFrames()) {
        if (frame.size() > 2 && frame[2] == device::command::kColor) out.push_back(frame);
    }
    return out;
}

// Every core busy with a spinning process while it exists.
class CpuLoad {
public:
    CpuLoad() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        ChildProcess::Options spin;
        spin.arguments = {"-c", "while :; do :; done"};
        for (unsigned i = 0; i < cores; ++i) spinners_.push_back(std::make_unique<ChildProcess>("/bin/sh", spin));
    }

private:
    std::vector<std::unique_ptr<ChildProcess>> spinners_;  // killed when they go
};

struct WayOut {
    const char* name;
    int signal;  // 0: the window's close button
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

// The real program, from a copy of its folder whose shipped setting switches the
// lights off at exit, once it has identified a simulated bar.
struct LightsOffProgram {
    luxa::test::XvfbDisplay display;
    luxa::test::TempDir work;
    devsim::DeviceSimulator bar{devsim::DeviceProfile::lightBar()};
    std::optional<ChildProcess> process;
    std::optional<X11Windows> windows;
    std::optional<Window> window;

    void start() {
        const std::filesystem::path program = luxa::test::installCopy(LUXA_EXECUTABLE, work / "program");
        luxa::test::setShippedPreferences(program, {{"isCloseAppToOffLightKey", true}});
        bar.runInBackground();
        ChildProcess::Options options = programOptions(display.name(), work.path(), work / "err");
        options.environment["LUXA_EXTRA_SERIAL_PORTS"] = bar.portPath();
        process.emplace(program, options);
        windows.emplace(display.name());
        ASSERT_TRUE(windows->ok());
        window = windows->waitForMapped("LUXA", 30s);
        ASSERT_TRUE(window.has_value()) << readFile(work / "err");
        // Identified once the program has read the bar's answer (it applies it 10 ms
        // later): only then does its lights-off reach the bar.
        ASSERT_TRUE(waitUntil([&] { return receivedIdentify(bar) && bar.unreadByPeer() == 0; }, 30s))
            << "the bar was never asked or its answer never read\n" << readFile(work / "err");
    }
};

class ProgramExit : public ::testing::TestWithParam<WayOut> {};

TEST_P(ProgramExit, WithLightsOffOnExitTheBarEndsDarkAndTheProgramWithZeroUnderFullCpuLoad) {
    LightsOffProgram program;
    if (!program.display.ok()) GTEST_SKIP() << program.display.error();
    ASSERT_NO_FATAL_FAILURE(program.start());
    auto& luxa = *program.process;
    auto& bar = program.bar;
    const std::filesystem::path& work = program.work.path();

    std::optional<int> exitCode;
    {
        CpuLoad load;
        if (GetParam().signal == 0) {
            program.windows->requestClose(*program.window);
        } else {
            ASSERT_EQ(::kill(luxa.pid(), GetParam().signal), 0);
        }
        exitCode = luxa.waitForExit(60s);
    }
    const std::string err = readFile(work / "err");
    EXPECT_EQ(exitCode, std::optional<int>(0)) << err;
    const std::vector<device::Bytes> frames = colourFrames(bar);
    ASSERT_FALSE(frames.empty()) << "no lights-off frame reached the bar\n" << err;
    EXPECT_TRUE(isAllBlackColourFrame(frames.back())) << device::toHex(frames.back());
    EXPECT_NE(err.find("written to 1 port before closing"), std::string::npos) << err;
    EXPECT_EQ(err.find("Worker thread"), std::string::npos) << "every worker ended in time\n" << err;
    if (GetParam().signal != 0) {
        // The main thread took the signal and ran the exit; on a machine this
        // loaded (a sanitizer build among full cores) the end of its teardown may
        // still be cut short by the exit that does not wait for it, after the
        // lights went off.
        EXPECT_NE(err.find("exit requested by signal " + std::to_string(GetParam().signal)), std::string::npos) << err;
    } else {
        EXPECT_EQ(err.find("did not end"), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ProgramExit,
                         ::testing::Values(WayOut{"CloseButton", 0}, WayOut{"SIGTERM", SIGTERM},
                                           WayOut{"SIGINT", SIGINT}, WayOut{"SIGHUP", SIGHUP}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// ---- an exit signal while the main thread does not answer ----------------------

// Holds one thread of another process still (a ptrace stop), the way a main
// thread stuck in a long read or a call that never returns would be; the other
// threads run on. The process's signals go to a thread that is not held.
class HeldThread {
public:
    explicit HeldThread(pid_t thread) : thread_(thread) {
        int status = 0;
        held_ = ::ptrace(PTRACE_SEIZE, thread_, nullptr, nullptr) == 0 &&
                ::ptrace(PTRACE_INTERRUPT, thread_, nullptr, nullptr) == 0 &&
                ::waitpid(thread_, &status, __WALL) == thread_ && WIFSTOPPED(status);
        if (!held_) error_ = std::strerror(errno);
    }
    ~HeldThread() { ::ptrace(PTRACE_DETACH, thread_, nullptr, nullptr); }
    HeldThread(const HeldThread&) = delete;
    HeldThread& operator=(const HeldThread&) = delete;

    bool held() const { return held_; }
    const std::string& error() const { return error_; }

private:
    pid_t thread_;
    bool held_ = false;
    std::string error_;
};

class ProgramExitWithoutTheMainThread : public ::testing::TestWithParam<WayOut> {};

TEST_P(ProgramExitWithoutTheMainThread, TheProgramEndsWithinSecondsWithTheBarDark) {
    LightsOffProgram program;
    if (!program.display.ok()) GTEST_SKIP() << program.display.error();
    ASSERT_NO_FATAL_FAILURE(program.start());
    auto& luxa = *program.process;
    auto& bar = program.bar;
    const std::filesystem::path& work = program.work.path();
    // The main thread has published what the device thread's exit needs (every second).
    std::this_thread::sleep_for(1500ms);

    std::optional<int> exitCode;
    std::chrono::steady_clock::duration took{};
    {
        HeldThread mainThread(luxa.pid());  // the main thread's id is the process's
        ASSERT_TRUE(mainThread.held()) << "the main thread could not be held: " << mainThread.error();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(::kill(luxa.pid(), GetParam().signal), 0);
        exitCode = luxa.waitForExit(20s);
        took = std::chrono::steady_clock::now() - start;
    }
    const std::string err = readFile(work / "err");
    ASSERT_EQ(exitCode, std::optional<int>(0)) << err;
    // About 1.5 s by design (1 s for the main thread, at most 0.5 s for the
    // device thread); the slack is for a loaded machine running sanitizers.
    EXPECT_LT(took, 6s) << err;
    EXPECT_NE(err.find("did not end the program in time"), std::string::npos) << err;
    EXPECT_NE(err.find("written to 1 port before closing"), std::string::npos) << err;
    const std::vector<device::Bytes> frames = colourFrames(bar);
    ASSERT_FALSE(frames.empty()) << "no lights-off frame reached the bar\n" << err;
    EXPECT_TRUE(isAllBlackColourFrame(frames.back())) << device::toHex(frames.back());
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramExitWithoutTheMainThread,
                         ::testing::Values(WayOut{"SIGTERM", SIGTERM}, WayOut{"SIGINT", SIGINT},
                                           WayOut{"SIGHUP", SIGHUP}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace luxa::shell::test
