// The instance lock's three outcomes: acquired, held by another copy (another
// process, or another open of the same file), and failed with a reason.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "instance/InstanceLock.h"

namespace luxa::instance {
namespace {

TEST(InstanceLock, FirstAcquiresOthersFindItHeldUntilItIsReleased) {
    test::TempDir dir;
    const auto file = dir / "LUXA.lock";
    {
        InstanceLock first(file);
        EXPECT_EQ(first.acquire(), LockOutcome::Acquired);
        EXPECT_EQ(first.acquire(), LockOutcome::Acquired) << "asking again keeps the lock";

        // A second object in the same process is refused too, so the lock has to belong to the
        // open file; one owned by the process would be granted again here.
        InstanceLock second(file);
        EXPECT_EQ(second.acquire(), LockOutcome::HeldByAnotherCopy);
        // Being held is a normal answer and not a failure, so it leaves no error text.
        EXPECT_EQ(second.error(), "");
    }
    InstanceLock afterRelease(file);
    EXPECT_EQ(afterRelease.acquire(), LockOutcome::Acquired);
}

TEST(InstanceLock, ALockHeldByAnotherProcessIsReportedAsHeldAndDiesWithIt) {
    test::TempDir dir;
    const auto file = dir / "LUXA.lock";
    // Carries one byte from the child to the parent, telling it that the child has tried the lock
    // and how that went.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child must not return into the test runner, or the remaining tests would run twice. It
    // stays in this branch until it is killed, so the destructor of its lock does not run.
    if (child == 0) {
        InstanceLock held(file);
        const char outcome = held.acquire() == LockOutcome::Acquired ? 'y' : 'n';
        (void)!::write(ready[1], &outcome, 1);
        ::pause();  // holds the lock until killed
        ::_exit(0);
    }
    char outcome = 0;
    // Blocks until the child has reported. Without this wait the parent could reach the lock first
    // and acquire it.
    ASSERT_EQ(::read(ready[0], &outcome, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(outcome, 'y');

    InstanceLock mine(file);
    EXPECT_EQ(mine.acquire(), LockOutcome::HeldByAnotherCopy);

    ::kill(child, SIGKILL);
    int status = 0;
    // The signal only asks for the end; once waitpid returns, the child is gone and the system has
    // closed its files. The same object that was refused before can then acquire the lock.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(mine.acquire(), LockOutcome::Acquired) << "a crashed copy leaves no stale lock";
}

TEST(InstanceLock, ALockThatCannotBeTriedFailsAndSaysWhy) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::filesystem::path file;
        const char* reason;
    };
    // The first path fails because its parent folder does not exist, the second because the path
    // itself is a folder. Both must be told apart from a lock that is merely held.
    const Case cases[] = {
        {"missing folder", dir / "missing" / "LUXA.lock", "No such file or directory"},
        {"a folder in the way", dir.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        InstanceLock lock(c.file);
        EXPECT_EQ(lock.acquire(), LockOutcome::Failed) << c.what;
        // The message has to name the file as well as the system's reason.
        EXPECT_NE(lock.error().find(c.file.string()), std::string::npos) << c.what << ": " << lock.error();
        EXPECT_NE(lock.error().find(c.reason), std::string::npos) << c.what << ": " << lock.error();
    }
}

}  // namespace
}  // namespace luxa::instance
