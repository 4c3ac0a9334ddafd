// The sealed in-memory copy a verified installer is started from.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "TempDir.h"
#include "posix/SealedExecutable.h"

extern char** environ;

namespace luxa {
namespace {

// A view without a copy: the string must outlive its use. A temporary passed in the same statement
// as fromBytes lives until that call has returned.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(SealedExecutable, AChildRunsTheCopiedBytes) {
    test::TempDir dir;
    // The script leaves its mark in a separate file, which proves that the bytes were executed and
    // not merely stored.
    const std::string script = "#!/bin/sh\necho sealed > \"" + (dir / "ran").string() + "\"\n";
    const auto copy = posix::SealedExecutable::fromBytes(bytesOf(script), "installer");

    const std::string path = copy.path();
    // posix_spawn wants non-const argument pointers but leaves the strings alone, so the cast is
    // harmless. The list must end with a null pointer.
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(test::readFile(dir / "ran"), "sealed\n");

    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), script);
}

TEST(SealedExecutable, TheCopyCannotBeChanged) {
    const auto copy = posix::SealedExecutable::fromBytes(bytesOf("#!/bin/sh\nexit 0\n"), "installer");
    const int fd = ::open(copy.path().c_str(), O_RDWR);
    // Either outcome passes: the open is refused, or it succeeds and each change through it fails.
    if (fd >= 0) {  // root may open it; the seals still hold
        EXPECT_LT(::write(fd, "x", 1), 0);
        EXPECT_NE(::ftruncate(fd, 0), 0);
        // Growing the copy must fail as well as shrinking it.
        EXPECT_NE(::ftruncate(fd, 4096), 0);
        ::close(fd);
    }
    std::ifstream in(copy.path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "#!/bin/sh\nexit 0\n");
}

}  // namespace
}  // namespace luxa
