// The elevation binding over a recording elevcheck, the elevated restart and
// the once-per-run protected-folder tip.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "device/TimerGroup.h"
#include "shell/elevation/AdminLocation.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Shared by the test and the library object. The binding creates that object through a factory, so
// the test has no handle on it; the answers and the call log live here, where they can be read and
// changed at any time.
struct ElevcheckScript {
    std::vector<std::string> calls;
    std::uint8_t elevated = 0;
    std::uint8_t launched = 0;
    bool missing = false;
};

struct RecordingElevcheck final : ElevationLibrary {
    explicit RecordingElevcheck(std::shared_ptr<ElevcheckScript> s) : script(std::move(s)) {}
    std::uint8_t isUac() override {
        // Throws before anything is logged, as a lookup of an absent export would, so a missing
        // library leaves no entry in the calls.
        if (script->missing) throw std::runtime_error("native library 'elevcheck' has no export 'isUac'");
        script->calls.emplace_back("isUac");
        return script->elevated;
    }
    std::uint8_t windowsUac(const char* exePath) override {
        if (script->missing) throw std::runtime_error("native library 'elevcheck' has no export 'windowsUac'");
        script->calls.push_back(std::string("windowsUac ") + exePath);
        return script->launched;
    }
    std::shared_ptr<ElevcheckScript> script;
};

struct RecordingPrompts final : ElevationPrompts {
    std::vector<std::string> calls;
    std::function<void()> restart;
    void showAdminTip(std::function<void()> r) override {
        calls.emplace_back("adminTip");
        // Kept and not run, so that the test can play the button press later.
        restart = std::move(r);
    }
    void showNotice(const std::string& title, const std::string& content) override {
        calls.push_back("notice " + title + " | " + content);
    }
    void closeOwnDialog() override { calls.emplace_back("closeOwn"); }
};

class ElevationTest : public ::testing::Test {
protected:
    // Each check remembers for itself whether the tip was shown, while the binding, prompts and
    // timers belong to the fixture. A new check therefore starts like a new run of the program.
    // The translation returns its key, so notices can be compared by key.
    AdminLocationCheck makeCheck(bool protectedLocation) {
        return AdminLocationCheck({.elevation = binding_,
                                   .prompts = prompts_,
                                   .timers = timers_,
                                   .translate = [](std::string_view key) { return std::string(key); },
                                   .exitApp = [this] { ++exits_; },
                                   .executable = "/opt/luxa/LUXA",
                                   .isProtectedLocation = [protectedLocation] { return protectedLocation; }});
    }

    std::shared_ptr<ElevcheckScript> script_ = std::make_shared<ElevcheckScript>();
    ElevationBinding binding_{[this] { return std::make_unique<RecordingElevcheck>(script_); }};
    RecordingPrompts prompts_;
    test::FakeScheduler clock_;
    // Built on the fake clock, which therefore has to be declared before it.
    device::TimerGroup timers_{clock_};
    int exits_ = 0;
};

TEST(AdminLocation, WindowsProtectedFoldersMatchAsCaseSensitiveSubstrings) {
    // A match anywhere in the path counts, so the backup folder that contains C:\Windows is
    // protected. Another case or drive letter does not match, and C:\Program is too short to
    // contain any of the protected names.
    const std::pair<const char*, bool> cases[] = {
        {"C:\\Program Files\\LUXA", true},
        {"C:\\Program Files (x86)\\LUXA", true},
        {"C:\\Windows\\System32", true},
        {"C:\\ProgramData\\LUXA", true},
        {"D:\\Backup\\C:\\Windows", true},
        {"c:\\program files\\LUXA", false},
        {"C:\\PROGRAMDATA\\LUXA", false},
        {"D:\\Program Files\\LUXA", false},
        {"C:\\Users\\me\\LUXA", false},
        {"C:\\Program", false},
        {"", false},
    };
    for (const auto& [dir, isProtected] : cases) EXPECT_EQ(isProtectedWindowsFolder(dir), isProtected) << dir;
}

TEST(AdminLocation, HereTheTipIsAboutAFolderTheUserCannotWrite) {
    test::TempDir dir;
    EXPECT_FALSE(isProtectedLocation(dir.path()));
    fs::create_directory(dir / "user");
    EXPECT_FALSE(isProtectedLocation(dir.path()));

    // Only root may switch to another user, which the child below has to do; the checks above have
    // already run for everyone.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to try the answer of another user";
    // Another user sees the root-owned folders as read-only; the answer comes
    // back through the exit code of a child that became that user.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // Others may read and enter this folder but not write to it. The child runs as user and group
    // 65534, so these are the rights that apply to it.
    fs::permissions(dir / "user", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(dir / "shared");
    fs::create_directory(dir / "shared" / "user");
    fs::permissions(dir / "shared" / "user", fs::perms::all);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group ids go first, because a process that has given up root may no longer change
        // them. Exit code 9 marks a failed switch.
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(9);
        // Bit 1 is set when the read-only folder counts as protected and bit 2 when the writable
        // one does not. Only 1 | 2 = 3 means both answers were right, and it becomes exit code 0.
        const int code = (isProtectedLocation(dir.path()) ? 1 : 0) | (isProtectedLocation(dir / "shared") ? 0 : 2);
        // Ends the child without destructors or exit handlers, so it neither tears down the
        // parent's temp folder nor goes on with the remaining tests.
        _exit(code == 3 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "an unwritable user folder is protected; a writable one under a read-only folder is not";
}

TEST_F(ElevationTest, TheTipShowsOnceAndOnlyWhenProtectedAndNotElevated) {
    makeCheck(false).checkAdminLocation();
    EXPECT_TRUE(prompts_.calls.empty());
    EXPECT_TRUE(script_->calls.empty()) << "elevation is asked only for a protected folder";

    script_->elevated = 1;
    auto elevated = makeCheck(true);
    elevated.checkAdminLocation();
    EXPECT_TRUE(prompts_.calls.empty());
    // An elevated run shows nothing and does not use up the one tip.
    EXPECT_FALSE(elevated.shown());

    script_->elevated = 0;
    auto check = makeCheck(true);
    check.checkAdminLocation();
    check.checkAdminLocation();
    EXPECT_EQ(prompts_.calls, std::vector<std::string>{"adminTip"});
    // One question comes from the elevated check and one from the first call on the new check. The
    // second call asks nothing, as its tip was already shown.
    EXPECT_EQ(script_->calls, (std::vector<std::string>{"isUac", "isUac"})) << "asked anew, never cached";
}

TEST_F(ElevationTest, AMissingLibraryShowsNoTip) {
    script_->missing = true;
    auto check = makeCheck(true);
    // The library throws here, but the exception must not leave the call; when elevation cannot be
    // determined, no tip is shown.
    check.checkAdminLocation();
    EXPECT_TRUE(prompts_.calls.empty());
}

TEST_F(ElevationTest, TheProgramClosesOnlyWhenTheElevatedRestartWasLaunched) {
    auto check = makeCheck(true);
    check.checkAdminLocation();
    ASSERT_TRUE(prompts_.restart);

    // The script still answers 0 for launched, so the user gets a notice and the program stays
    // open.
    prompts_.restart();  // refused / not offered here
    EXPECT_EQ(script_->calls.back(), "windowsUac /opt/luxa/LUXA");
    EXPECT_EQ(prompts_.calls.back(), "notice gameRestApp | elevatedRestartUnavailable");
    // Far longer than the exit delay, so an exit that was wrongly scheduled would have fired by
    // now.
    clock_.advance(10s);
    EXPECT_EQ(exits_, 0);

    script_->launched = 1;
    check.restartElevated();
    // The exit comes 300 ms after a successful launch: at 299 ms the count is still 0, and one
    // more millisecond makes it 1.
    clock_.advance(299ms);
    EXPECT_EQ(exits_, 0);
    clock_.advance(1ms);
    EXPECT_EQ(exits_, 1);

    script_->missing = true;
    // A missing library counts as not launched: the result is false, no exit is scheduled, and the
    // count stays at 1.
    EXPECT_FALSE(restartElevated(binding_, "/opt/luxa/LUXA", timers_, [this] { ++exits_; }));
    clock_.advance(1s);
    EXPECT_EQ(exits_, 1);
}

}  // namespace
}  // namespace luxa::shell
