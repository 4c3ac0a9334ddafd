/*
 * Pins where files are looked for: assets beside the running executable, user data under the
 * current directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "TempDir.h"
#include "paths/Paths.h"

namespace luxa {
namespace {

namespace fs = std::filesystem;

TEST(Paths, ExecutableDirIsTheFolderOfTheRunningProgram) {
    const fs::path dir = paths::executableDir();
    // Relies on the test program being built under exactly this name.
    EXPECT_TRUE(fs::exists(dir / "platform_tests"));
    EXPECT_EQ(paths::assetDir(), dir / "data" / "assets");
}

TEST(Paths, UserDirFollowsTheCurrentDirectoryAndIsCreatedOnRequest) {
    test::TempDir dir;
    test::ScopedCurrentDir cwd(dir.path());
    EXPECT_EQ(paths::userDir(), fs::current_path() / "user");
    // Asking for the path must not create the folder; only ensureUserDir does.
    EXPECT_FALSE(fs::exists(paths::userDir()));
    EXPECT_EQ(paths::ensureUserDir(), paths::userDir());
    EXPECT_TRUE(fs::is_directory(paths::userDir()));
    EXPECT_NO_THROW(paths::ensureUserDir());  // again, already there
}

}  // namespace
}  // namespace luxa
