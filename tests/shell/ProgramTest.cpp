// The real LUXA program on a private X server with a simulated light bar: its
// start lets the device thread run, which finds and identifies the bar, and a
// click on the window's close button runs the exit sequence and ends the program
// with exit code 0, every worker thread ended.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "WaitFor.h"
#include "ChildProcess.h"
#include "DeviceSimulator.h"
#include "TempDir.h"
#include "X11Windows.h"
#include "XvfbDisplay.h"
#include "device/WireProtocol.h"

namespace luxa::shell::test {
namespace {

using luxa::test::waitUntil;

using namespace std::chrono_literals;
using luxa::test::ChildProcess;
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
    std::filesystem::create_directory(work / "runtime");
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);

    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();

    ChildProcess::Options options;
    options.environment = {{"DISPLAY", display.name()},
                           {"QT_QPA_PLATFORM", "xcb"},
                           {"XDG_RUNTIME_DIR", (work / "runtime").string()},
                           {"LUXA_EXTRA_SERIAL_PORTS", bar.portPath()}};
    options.workingDir = work.path();
    options.stderrFile = work / "err";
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
}

// A private copy of the program's folder (hard links where the file system
// allows), so that a test can ship its own config.json beside the program.
std::filesystem::path privateInstall(const std::filesystem::path& into) {
    namespace fs = std::filesystem;
    const fs::path bin = fs::path(LUXA_EXECUTABLE).parent_path();
    const fs::path out = into / "bin";
    fs::create_directories(out / "data");
    auto link = [](const fs::path& from, const fs::path& to) {
        std::error_code error;
        fs::create_hard_link(from, to, error);
        if (error) fs::copy_file(from, to);
    };
    link(LUXA_EXECUTABLE, out / "LUXA");
    for (const auto& entry : fs::directory_iterator(bin)) {
        if (entry.path().extension() == ".so") link(entry.path(), out / entry.path().filename());
    }
    link(bin / "data" / "app.so", out / "data" / "app.so");
    fs::copy(bin / "data" / "assets", out / "data" / "assets", fs::copy_options::recursive);
    return out;
}

bool receivedFrame(const devsim::DeviceSimulator& sim, const device::Bytes& wanted) {
    for (const auto& frame : sim.receivedFrames()) {
        if (frame == wanted) return true;
    }
    return false;
}

TEST(Program, WindowManagerCloseSwitchesTheLightsOffAndExitsWithZero) {
    luxa::test::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    luxa::test::TempDir work;
    std::filesystem::create_directory(work / "runtime");
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);
    const std::filesystem::path bin = privateInstall(work.path());
    const char* preferences = R"({"isCloseAppToOffLightKey": true, "isSysTray": false})";
    std::ofstream(bin / "data" / "assets" / "config" / "config.json") << preferences;
    std::filesystem::create_directories(work / "user");
    std::ofstream(work / "user" / "config.json") << preferences;

    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();

    ChildProcess::Options options;
    options.environment = {{"DISPLAY", display.name()},
                           {"QT_QPA_PLATFORM", "xcb"},
                           {"XDG_RUNTIME_DIR", (work / "runtime").string()},
                           {"LUXA_EXTRA_SERIAL_PORTS", bar.portPath()}};
    options.workingDir = work.path();
    options.stderrFile = work / "err";
    ChildProcess luxa(bin / "LUXA", options);

    X11Windows windows(display.name());
    ASSERT_TRUE(windows.ok());
    const auto window = windows.waitForMapped("LUXA", 20s);
    ASSERT_TRUE(window.has_value()) << readFile(work / "err");
    ASSERT_TRUE(waitUntil([&] { return receivedIdentify(bar); }, 20s)) << readFile(work / "err");
    // The exit entry is armed 500 ms after the start; the bar is known well after.
    std::this_thread::sleep_for(1s);

    const std::vector<device::WireColor> off(32, device::WireColor{0, 0, 0});
    const device::Bytes black = device::buildLightBarColorFrame(off);
    ASSERT_FALSE(receivedFrame(bar, black)) << "nothing switched the bar off before the close";
    windows.requestClose(*window);
    EXPECT_EQ(luxa.waitForExit(20s), std::optional<int>(0)) << readFile(work / "err");
    EXPECT_TRUE(receivedFrame(bar, black)) << "the bar got no all-black frame before the program ended";
}

}  // namespace
}  // namespace luxa::shell::test
