// The LUXA executable end to end on a private X server: one window titled "LUXA",
// a second copy refused with exit code 1, and a clean exit when the window closes;
// a lock that cannot be taken and a start that fails end with exit code 1 too.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "ProgramOptions.h"
#include "TempDir.h"
#include "X11Windows.h"
#include "XvfbDisplay.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

TEST(Host, OneWindowTitledLuxaSecondCopyRefusedCleanExitOnClose) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    TempDir work;

    ChildProcess::Options options = programOptions(display.name(), work.path(), work / "first.err");
    options.environment["LUXA_SECOND_INSTANCE_NOTICE"] = "stderr";
    ChildProcess first(LUXA_EXECUTABLE, options);

    X11Windows windows(display.name());
    ASSERT_TRUE(windows.ok());
    const auto window = windows.waitForMapped("LUXA", 20s);
    ASSERT_TRUE(window.has_value()) << readFile(work / "first.err");
    const XWindowAttributes attrs = windows.attributes(*window);
    EXPECT_EQ(attrs.width, 1280);
    EXPECT_EQ(attrs.height, 720);
    EXPECT_TRUE(std::filesystem::is_directory(work / "user"));

    options.stderrFile = work / "second.err";
    ChildProcess second(LUXA_EXECUTABLE, options);
    EXPECT_EQ(second.waitForExit(20s), std::optional<int>(1));
    EXPECT_NE(readFile(work / "second.err").find("You have already opened the software."), std::string::npos);
    EXPECT_TRUE(first.running());
    EXPECT_EQ(windows.withTitle("LUXA", true).size(), 1u);

    windows.requestClose(*window);
    EXPECT_EQ(first.waitForExit(10s), std::optional<int>(0)) << readFile(work / "first.err");
}

// The instance lock lives in the runtime folder; a copy started in another
// session (another runtime folder) on the same user folder is refused by the
// lock in the user folder, the way a second copy is.
TEST(Host, ASecondCopyWithAnotherRuntimeFolderIsRefusedOnTheSameUserFolder) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    TempDir work;
    ChildProcess::Options options = programOptions(display.name(), work.path(), work / "first.err");
    options.environment["LUXA_SECOND_INSTANCE_NOTICE"] = "stderr";
    ChildProcess first(LUXA_EXECUTABLE, options);
    X11Windows windows(display.name());
    ASSERT_TRUE(windows.ok());
    const auto window = windows.waitForMapped("LUXA", 20s);
    ASSERT_TRUE(window.has_value()) << readFile(work / "first.err");

    std::filesystem::create_directory(work / "runtime2");
    std::filesystem::permissions(work / "runtime2", std::filesystem::perms::owner_all);
    options.environment["XDG_RUNTIME_DIR"] = (work / "runtime2").string();
    options.stderrFile = work / "second.err";
    ChildProcess second(LUXA_EXECUTABLE, options);
    EXPECT_EQ(second.waitForExit(20s), std::optional<int>(1));
    EXPECT_NE(readFile(work / "second.err").find("You have already opened the software."), std::string::npos)
        << readFile(work / "second.err");
    EXPECT_TRUE(first.running());

    windows.requestClose(*window);
    EXPECT_EQ(first.waitForExit(10s), std::optional<int>(0)) << readFile(work / "first.err");
}

TEST(Host, MissingApplicationModuleEndsWithExitCodeOne) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    TempDir work;
    // A copy of the executable without its data folder beside it.
    std::filesystem::copy_file(LUXA_EXECUTABLE, work / "LUXA");

    ChildProcess luxa(work / "LUXA", programOptions(display.name(), work.path(), work / "err"));
    EXPECT_EQ(luxa.waitForExit(20s), std::optional<int>(1));
    EXPECT_NE(readFile(work / "err").find("app"), std::string::npos);
}

// Both with a thing in the way of what the program must create: the instance lock
// file, or the user folder the start makes first.
TEST(Host, ALockErrorOrAFailedStartEndsWithExitCodeOneAndSaysWhy) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    struct Case {
        const char* what;
        std::string blocked;  // relative to the work folder
        bool blockWithFolder;
        const char* message;
    };
    const Case cases[] = {
        {"lock file is a folder", "runtime/LUXA-" + std::to_string(::getuid()) + ".lock", true, "LUXA cannot start: could not open"},
        {"user folder is a file", "user", false, "LUXA cannot start: could not create the user folder"},
    };
    for (const auto& c : cases) {
        TempDir work;
        ChildProcess::Options options = programOptions(display.name(), work.path(), work / "err");
        options.environment["LUXA_SECOND_INSTANCE_NOTICE"] = "stderr";
        if (c.blockWithFolder) {
            std::filesystem::create_directory(work / c.blocked);
        } else {
            std::ofstream(work / c.blocked) << "not a folder";
        }
        ChildProcess luxa(LUXA_EXECUTABLE, options);
        EXPECT_EQ(luxa.waitForExit(20s), std::optional<int>(1)) << c.what;
        const std::string err = readFile(work / "err");
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(err.find("You have already opened the software."), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace luxa::test
