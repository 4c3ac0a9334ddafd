// A polled file is read again only when it changed: another file renamed over it,
// a new size or a new modification time each count, on their own; a file left
// alone never does, however often it is looked at.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "TempDir.h"
#include "files/FileStamp.h"

namespace luxa::files {
namespace {

namespace fs = std::filesystem;

// Rewrites the file in place, so it remains the same file on disk. The temporary stream is closed
// at the end of the statement; a later flush would move the modification time again after
// setModified has fixed it.
void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Sets the modification time to a fixed moment, so that only what a case changes differs.
void setModified(const fs::path& path, long seconds, long nanoseconds = 0) {
    // The two entries are the access time and the modification time. The nanoseconds let a case
    // move the time by as little as 1 ns, which a comparison in whole seconds would miss.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    // A failed ASSERT leaves just this helper: the test is marked as failed, but the calling case
    // runs on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

struct ChangeCase {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& dir)> change;
    // What the first look after the change must answer; the look after that must be false in every
    // case.
    bool seen;
};

// GoogleTest finds this overload by the parameter's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class FileChangeWatchTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FileChangeWatchTest, SeesTheChangeOnceAndNothingAfterIt) {
    test::TempDir dir;
    const fs::path file = dir / "gamePreferencesConfig.json";
    write(file, "{\"a\":1}");
    // Fixes the time before the first look, so the cases that set the same moment again really
    // leave it equal.
    setModified(file, 1'000'000);

    FileChangeWatch watch(file);
    EXPECT_TRUE(watch.changed()) << "the first look always reads";
    EXPECT_FALSE(watch.changed()) << "looked at again unchanged";

    GetParam().change(file, dir.path());
    EXPECT_EQ(watch.changed(), GetParam().seen);
    EXPECT_FALSE(watch.changed()) << "the change counts once";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangeWatchTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](const fs::path&, const fs::path&) {}, false},
        ChangeCase{"ReadAgain",
                   [](const fs::path& file, const fs::path&) { std::ifstream(file).get(); }, false},
        ChangeCase{"SameContentWrittenWithTheSameTimeInPlace",
                   [](const fs::path& file, const fs::path&) {
                       // Same file, same 7 bytes, same time. The system still updates the file's
                       // status change time here, so the expected false also means that this time
                       // does not count as a change.
                       write(file, "{\"a\":1}");
                       setModified(file, 1'000'000);
                   },
                   false},
        ChangeCase{"SizeOnly",
                   [](const fs::path& file, const fs::path&) {
                       // 8 bytes where there were 7; the time is put back so that the size alone
                       // differs.
                       write(file, "{\"a\":12}");
                       setModified(file, 1'000'000);
                   },
                   true},
        ChangeCase{"TimeOnly", [](const fs::path& file, const fs::path&) { setModified(file, 1'000'000, 1); }, true},
        ChangeCase{"AnotherFileRenamedOverItWithTheSameSizeAndTime",
                   [](const fs::path& file, const fs::path& dir) {
                       // Created in the same folder, so the rename stays within one file system.
                       // With 7 bytes and the same time as the old file, nothing but the file's
                       // identity tells the two apart.
                       const fs::path fresh = dir / "gamePreferencesConfig.json.tmp";
                       write(fresh, "{\"b\":2}");
                       setModified(fresh, 1'000'000);
                       fs::rename(fresh, file);
                   },
                   true},
        ChangeCase{"Removed", [](const fs::path& file, const fs::path&) { fs::remove(file); }, true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(FileChangeWatch, AMissingFileCountsOnceAndItsCreationIsAChange) {
    test::TempDir dir;
    FileChangeWatch watch(dir / "missing.json");
    // The first look answers true even with no file there, so a caller has to cope with a read
    // that finds nothing.
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
    // An empty file must still differ from a missing one, so a size of 0 cannot stand for "not
    // there".
    write(dir / "missing.json", "");
    EXPECT_TRUE(watch.changed());
}

TEST(FileChangeWatch, AfterForgetTheNextLookReadsAgain) {
    test::TempDir dir;
    write(dir / "f.json", "{}");
    FileChangeWatch watch(dir / "f.json");
    EXPECT_TRUE(watch.changed());
    // Drops what was remembered, so the next look counts as a first one although the file has not
    // changed.
    watch.forget();
    EXPECT_TRUE(watch.changed()) << "a read that could not be used is tried again";
    EXPECT_FALSE(watch.changed());
}

}  // namespace
}  // namespace luxa::files
