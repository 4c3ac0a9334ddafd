// Errors of the start and of the main thread's timers end up in the error log
// with a stack; a start step that fails ends the start there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ChildProcess.h"
#include "ShellFakes.h"
#include "model/ErrorLog.h"
#include "shell/ErrorGuard.h"

namespace luxa::shell::test {
namespace {

using namespace std::chrono_literals;

// Installs the error log hook over a folder of its own and restores the default.
class ErrorGuardTest : public ::testing::Test {
protected:
    void SetUp() override { model::installErrorLogHook(logDir.path()); }
    void TearDown() override { model::setErrorHook({}); }
    std::string log() const { return luxa::test::readFile(logDir / "error_log.txt"); }

    luxa::test::TempDir logDir;
};

TEST_F(ErrorGuardTest, AStartErrorIsLoggedWithItsStackAndDoesNotEscape) {
    bool after = false;
    const bool ok = runReportingErrors([&] {
        throw std::runtime_error("the stores could not be opened");
        after = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(after);
    const std::string text = log();
    EXPECT_NE(text.find("  ---the stores could not be opened----------\n#"), std::string::npos) << text;
    EXPECT_NE(text.find(" --- \n\n"), std::string::npos) << text;

    EXPECT_FALSE(runReportingErrors([] { throw 42; }));
    EXPECT_NE(log().find("---unknown error---"), std::string::npos);
    EXPECT_TRUE(runReportingErrors([] {}));
}

TEST_F(ErrorGuardTest, AMainThreadTimerErrorIsLoggedAndTheTimerGoesOn) {
    FakeScheduler clock;
    reportSchedulerErrors(clock);
    int ticks = 0;
    clock.every(100ms, [&] {
        if (++ticks == 1) throw std::logic_error("tick failed");
    });
    clock.advance(300ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_NE(log().find("---tick failed---"), std::string::npos) << log();
}

TEST_F(ErrorGuardTest, AStartThatCannotMakeTheUserFolderStopsThereAndIsLogged) {
    onFreshThread([this] {
        ShellHarness h;
        // A file where a parent folder of the user folder should be.
        std::filesystem::create_directories(h.userFolder().parent_path().parent_path());
        std::ofstream(h.userFolder().parent_path()) << "in the way";

        EXPECT_FALSE(runReportingErrors([&] { h.start(); }));
        EXPECT_TRUE(h.runtime.spawned.empty()) << "no worker after a failed step";
        EXPECT_EQ(h.clock.pendingCount(), 0u) << "no delay armed";
        EXPECT_NE(log().find("  ---"), std::string::npos);
        EXPECT_NE(log().find("user"), std::string::npos) << log();
    });
}

}  // namespace
}  // namespace luxa::shell::test
