// setuprunner and elevcheck as the application loads them.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "TempDir.h"
#include "WaitFor.h"
#include "native/NativeLibrary.h"

namespace luxa {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using InstallExe = std::int32_t (*)(const char*);

// The first line and the execute permission let the file be started directly, whatever its
// extension. The stream is closed before the function returns, as Linux refuses to execute a file
// that is still open for writing.
void writeScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

// Reaps the started child so the test leaves no zombie; its exit code.
int reap(pid_t pid) {
    int status = 0;
    // Works for children of this process alone. An end by signal gives -1, so it cannot pass for
    // exit code 0.
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Setuprunner, StartsTheInstallerAndReturnsItsProcessId) {
    test::TempDir dir;
    const fs::path script = dir / "LUXAInstall_1_2_3.exe";
    // $$ is the process id of the shell running the script, which equals the returned id if the
    // script was started without another process in between.
    writeScript(script, "echo $$ > \"" + (dir / "pid").string() + "\"");

    NativeLibrary lib = NativeLibrary::open("setuprunner");
    const std::int32_t pid = lib.function<InstallExe>("installExe")(script.c_str());
    ASSERT_GT(pid, 0);
    // Waits for the script to end, so the pid file is complete when it is read next.
    EXPECT_EQ(reap(pid), 0);
    EXPECT_EQ(test::readFile(dir / "pid"), std::to_string(pid) + "\n");
}

TEST(Setuprunner, NeverHandsThePathToAShell) {
    test::TempDir dir;
    const fs::path marker = dir / "marker";
    NativeLibrary lib = NativeLibrary::open("setuprunner");
    auto installExe = lib.function<InstallExe>("installExe");

    // A shell would run the touch and create the marker; taken as one path, the string names no
    // file and the start fails.
    const std::string injected = "/bin/true; touch " + marker.string();
    EXPECT_LT(installExe(injected.c_str()), 0);
    EXPECT_LT(installExe((dir / "missing.exe").c_str()), 0);
    EXPECT_LT(installExe(""), 0);
    EXPECT_LT(installExe(nullptr), 0);
    EXPECT_FALSE(fs::exists(marker));
}

TEST(Elevcheck, IsUacFollowsTheEffectiveUser) {
    NativeLibrary lib = NativeLibrary::open("elevcheck");
    auto isUac = lib.function<std::uint8_t (*)()>("isUac");
    EXPECT_EQ(isUac() != 0, geteuid() == 0);

    if (geteuid() != 0) GTEST_SKIP() << "another user can only be tried as root";
    // A child that drops to "nobody" reports through its exit code.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit code 2 keeps a failed switch of user apart from an isUac() of 1; either fails the
        // check for 0 below. _exit leaves without running the test framework's cleanup a second
        // time in the child.
        if (setresuid(65534, 65534, 65534) != 0) _exit(2);
        _exit(isUac());
    }
    EXPECT_EQ(reap(child), 0);
}

TEST(Elevcheck, OffersNoElevatedRestart) {
    NativeLibrary lib = NativeLibrary::open("elevcheck");
    auto windowsUac = lib.function<std::uint8_t (*)(const char*)>("windowsUac");
    EXPECT_EQ(windowsUac("/usr/bin/true"), 0);
    EXPECT_EQ(windowsUac(nullptr), 0);
}

}  // namespace
}  // namespace luxa
