// The real LUXA program on a private X server with a simulated light bar: its
// start lets the device thread run, which finds and identifies the bar, and a
// click on the window's close button runs the exit sequence and ends the program
// with exit code 0, every worker thread ended.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "WaitFor.h"
#include "ChildProcess.h"
#include "DeviceSimulator.h"
#include "TempDir.h"
#include "X11Windows.h"
#include "XvfbDisplay.h"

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

}  // namespace
}  // namespace luxa::shell::test
