// Durable writes and copies: the content lands whole, nothing temporary is left,
// and failures name the file and the reason.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "TempDir.h"
#include "files/DurableFiles.h"

namespace luxa::files {
namespace {

namespace fs = std::filesystem;

// Files are written into a fresh TempDir per test and read back as raw bytes, so the comparisons
// see exactly what landed on disk. Failure is told in two ways: writeFileAtomically throws, while
// copyFileDurably and syncFolder return a result that is true on failure and false on success. A
// file that cannot be opened reads as empty text here, so absence is checked with exists instead.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DurableFiles, AnAtomicWriteReplacesTheFileCreatesItsFolderAndLeavesNoTemporary) {
    test::TempDir dir;
    const auto path = dir / "nested" / "config.json";
    writeFileAtomically(path, "{\"a\":1}");
    writeFileAtomically(path, "{\"b\":2}");
    EXPECT_EQ(readText(path), "{\"b\":2}");
    EXPECT_FALSE(fs::exists(dir / "nested" / "config.json.tmp"));
}

TEST(DurableFiles, AWriteThatCannotHappenThrowsWithTheFileAndLeavesItAsItWas) {
    test::TempDir dir;
    const auto blocker = dir / "file";
    writeFileAtomically(blocker, "kept");
    try {
        writeFileAtomically(blocker / "config.json", "x");  // a file where a folder should be
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        // The blocker's path is also the start of the full target path, so a message naming either
        // one passes.
        EXPECT_NE(std::string(e.what()).find((blocker).string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(readText(blocker), "kept");
}

TEST(DurableFiles, ACopyOverwritesTheTargetAndReportsAMissingSource) {
    test::TempDir dir;
    writeFileAtomically(dir / "a.json", "broken{");
    writeFileAtomically(dir / "a.json.bak", "older");
    EXPECT_FALSE(copyFileDurably(dir / "a.json", dir / "a.json.bak"));
    EXPECT_EQ(readText(dir / "a.json.bak"), "broken{");

    EXPECT_TRUE(copyFileDurably(dir / "missing.json", dir / "missing.json.bak"));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(dir / "missing.json.bak"));
}

TEST(DurableFiles, SyncingAFolderWorksOnAFolderAndFailsOnWhatIsNone) {
    test::TempDir dir;
    EXPECT_FALSE(syncFolder(dir.path()));
    EXPECT_TRUE(syncFolder(dir / "missing"));
    writeFileAtomically(dir / "file", "x");
    // The path exists this time but is a regular file, which must fail just like a missing one.
    EXPECT_TRUE(syncFolder(dir / "file"));
}

}  // namespace
}  // namespace luxa::files
