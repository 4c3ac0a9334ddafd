/*
 * Drives a JSON store through real files in a temporary folder, from repairing and loading a text
 * to saving it and surviving a cut write. A save changes the map in memory at once, while the file
 * follows through a shared writer, so the tests flush before they read the disk or count write
 * errors. Load and write failures are seen through captured error reports rather than exceptions.
 * The last tests call the write function directly and interrupt it with a process-wide hook, to
 * show that the old file stays whole until the new one is complete.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "ModelTestUtil.h"
#include "TempDir.h"
#include "files/DurableFiles.h"
#include "model/store/FileWriter.h"
#include "model/store/JsonFileStore.h"

namespace luxa::model {
namespace {

using test::CapturedErrors;
using test::readText;
using test::writeText;
using Mode = JsonFileStore::Mode;

// The repair looks at the trailing characters alone and does not count opening braces, so a lone
// pair "}}" still becomes "}", which is no valid JSON. A trailing space is enough to leave the
// text as it was.
TEST(RepairJsonTextTest, CutsTheRunOfClosingBracesAtTheEndToOne) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"{}", "{}"},
        {"{\"a\":1}}}", "{\"a\":1}"},
        {"}}", "}"},
        {"}", "}"},
        {"[1]", "[1]"},
        {"{\"a\":1}} ", "{\"a\":1}} "},  // last character is not a brace
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(repairJsonText(text), expected) << text;
}

class JsonFileStoreTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so writes still queued finish while
    // the temporary folder and the error hook exist.
    ~JsonFileStoreTest() override { FileWriter::shared().flush(); }
    luxa::test::TempDir dir;
    CapturedErrors errors;
};

TEST_F(JsonFileStoreTest, LoadsAnObjectFollowedBySurplusBraces) {
    writeText(dir / "a.json", "{\"k\":[1,2]}}}");
    JsonFileStore store(dir / "a.json", Mode::LoadOnly);
    EXPECT_EQ(store.json(), Json::parse("{\"k\":[1,2]}"));
    EXPECT_EQ(errors.count(), 0u);
}

TEST_F(JsonFileStoreTest, DecodesFirstSoNestedObjectsAreNotCutByTheRepair) {
    // Ends in "}}}", which the repair would cut down to an invalid text.
    writeText(dir / "a.json", "{\"a\":{\"b\":{}}}");
    JsonFileStore store(dir / "a.json", Mode::LoadOnly);
    EXPECT_EQ(store.json(), Json::parse("{\"a\":{\"b\":{}}}"));
    EXPECT_FALSE(store.loadFailed());
}

TEST_F(JsonFileStoreTest, EmptyOrMissingFileGivesAnEmptyStoreWithoutError) {
    writeText(dir / "empty.json", "");
    EXPECT_TRUE(JsonFileStore(dir / "empty.json", Mode::LoadOnly).json().empty());
    JsonFileStore missing(dir / "sub" / "missing.json", Mode::LoadOnly);
    EXPECT_TRUE(missing.json().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "missing.json")) << "load-only stores never create";
    // Creating the file also has to create its folder, as "user" does not exist yet.
    JsonFileStore created(dir / "user" / "new.json", Mode::CreateIfMissing);
    EXPECT_TRUE(std::filesystem::exists(dir / "user" / "new.json"));
    EXPECT_EQ(errors.count(), 0u);
}

TEST_F(JsonFileStoreTest, BrokenFilesLeaveTheStoreEmptyAreReportedAndCopiedAside) {
    // The cases fail for different reasons. "}}" is still invalid after the repair, "[1,2]" is
    // valid JSON but not an object, and \xff\xfe is not UTF-8. The last two are well formed, but
    // nested 300 and 200 levels deep, which the loader must refuse.
    const std::pair<const char*, std::string> cases[] = {
        {"braces", "}}"},
        {"list", "[1,2]"},
        {"garbage", "{\"a\":"},
        {"utf8", "{\"a\":\"\xff\xfe\"}"},
        {"deep", std::string(300, '[') + std::string(300, ']')},
        {"deepObject", [] {
             std::string text;
             for (int i = 0; i < 200; ++i) text += "{\"a\":";
             text += "1";
             return text + std::string(200, '}');
         }()},
    };
    for (const auto& [name, text] : cases) {
        const auto path = dir / (std::string(name) + ".json");
        writeText(path, text);
        // The capture lives for the whole loop, so each case is measured against the count just
        // before it and must add exactly one report.
        const auto before = errors.count();
        JsonFileStore store(path, Mode::CreateIfMissing);
        EXPECT_TRUE(store.json().empty()) << name;
        EXPECT_TRUE(store.loadFailed()) << name;
        ASSERT_EQ(errors.count(), before + 1) << name;
        EXPECT_FALSE(errors.reports().back().stack.empty()) << "a stack is captured";
        // The copy must hold the original bytes, including those that are not valid UTF-8, and not
        // a repaired text.
        EXPECT_EQ(readText(dir / (std::string(name) + ".json.bak")), text) << name;
    }
}

TEST_F(JsonFileStoreTest, AFailedReloadKeepsThePreviousContent) {
    writeText(dir / "a.json", "{\"x\":1}");
    JsonFileStore store(dir / "a.json", Mode::LoadOnly);
    writeText(dir / "a.json", "{broken");
    // load() returns the map from the first, good load: a text that cannot be decoded must not
    // wipe settings that are already in memory.
    EXPECT_EQ(store.load(), Json::parse("{\"x\":1}"));
    EXPECT_EQ(errors.count(), 1u);
}

TEST_F(JsonFileStoreTest, TheBrokenFileSurvivesTheNextSaveAsBackup) {
    writeText(dir / "a.json", "{\"precious\":1,");
    JsonFileStore store(dir / "a.json", Mode::LoadOnly);
    // This save replaces the broken a.json for good, so the backup has to be taken at load time;
    // taken later, it would hold the new content.
    store.save(Json{{"new", true}});
    store.flush();
    EXPECT_EQ(readText(dir / "a.json"), "{\"new\":true}");
    EXPECT_EQ(readText(dir / "a.json.bak"), "{\"precious\":1,");
}

TEST_F(JsonFileStoreTest, SavesCompactUtf8WithKeysInOrderAndRealsWithAPoint) {
    JsonFileStore store(dir / "a.json", Mode::CreateIfMissing);
    Json map = Json::object();
    map["z"] = Json::array({1, 2});
    // The keys are added out of alphabetical order on purpose: a sorting map would write "a"
    // first. 50.0 must keep its point, or the next load would read a whole number.
    map["a"] = 50.0;
    map["name"] = "Światło 灯";
    map["n"] = 3;
    store.save(map);
    EXPECT_EQ(store.json(), map) << "the map in memory changes at once";
    store.flush();
    EXPECT_EQ(readText(dir / "a.json"), "{\"z\":[1,2],\"a\":50.0,\"name\":\"Światło 灯\",\"n\":3}");
}

TEST_F(JsonFileStoreTest, KeyOrderAndNumberKindsSurviveALoadSaveRoundTrip) {
    // 1 and 1.0 are equal in value but differ in kind, and 0.65 must not grow extra digits.
    // Comparing the whole text catches both, as well as any change of key order inside nested
    // objects.
    const std::string text = "{\"z\":1,\"a\":1.0,\"m\":[0.65,-3],\"b\":{\"y\":true,\"c\":null}}";
    writeText(dir / "a.json", text);
    JsonFileStore store(dir / "a.json", Mode::LoadOnly);
    store.save(store.json());
    store.flush();
    EXPECT_EQ(readText(dir / "a.json"), text);
}

TEST_F(JsonFileStoreTest, TheNewestOfManySavesWins) {
    JsonFileStore store(dir / "a.json", Mode::CreateIfMissing);
    // The 201 saves come faster than they need to reach the disk. The test makes no claim about
    // those in between, just that the file ends with i = 200 and no temporary file stays behind.
    for (int i = 0; i <= 200; ++i) store.save(Json{{"i", i}});
    store.flush();
    EXPECT_EQ(readText(dir / "a.json"), "{\"i\":200}");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.json.tmp"));
}

TEST_F(JsonFileStoreTest, AFailedWriteIsReportedAndTheMapKeepsTheNewValue) {
    writeText(dir / "blocker", "a file where a folder should be");
    // "blocker" is a regular file, so no folder can exist at that path and the write has to fail.
    // save() itself does not throw; the failure is reported by the time flush() returns.
    JsonFileStore store(dir / "blocker" / "a.json", Mode::LoadOnly);
    store.save(Json{{"k", 1}});
    store.flush();
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_NE(errors.reports()[0].error.find("blocker"), std::string::npos);
    EXPECT_EQ(store.json(), (Json{{"k", 1}}));
}

TEST_F(JsonFileStoreTest, FlushAndCheckTellsWhetherTheLastWriteOfTheFileReachedTheDisk) {
    JsonFileStore store(dir / "sub" / "a.json", Mode::CreateIfMissing);
    // With nothing written there is nothing that failed, so the answer is true.
    EXPECT_TRUE(store.flushAndCheck());  // never written
    std::filesystem::remove_all(dir / "sub");
    writeText(dir / "sub", "a file where the folder was");
    store.save(Json{{"k", 1}});
    EXPECT_FALSE(store.flushAndCheck());
    // Asking does not clear the failure: the answer stays false until a later write of this file
    // succeeds, as the save of k = 2 does below.
    EXPECT_FALSE(store.flushAndCheck());  // still not on disk
    std::filesystem::remove(dir / "sub");
    std::filesystem::create_directory(dir / "sub");
    store.save(Json{{"k", 2}});
    EXPECT_TRUE(store.flushAndCheck());
    EXPECT_EQ(readJsonFile(dir / "sub" / "a.json"), (Json{{"k", 2}}));
}

// Stands for an error in the middle of a write that the writer can still clean up after, unlike
// the hook below, which ends the process on the spot.
void throwMidWrite(const std::filesystem::path&) {
    throw std::runtime_error("interrupted");
}

void exitMidWrite(const std::filesystem::path&) {
    ::_exit(3);  // a crash in the middle of the write: no clean-up, no rename
}

class InterruptedWriteTest : public JsonFileStoreTest {
protected:
    // The hook is global and would cut the writes of later tests. This destructor runs before the
    // base one, so the hook is gone by the time the base flushes the shared writer.
    ~InterruptedWriteTest() override { files::setWriteInterruptHookForTesting(nullptr); }
};

TEST_F(InterruptedWriteTest, AnInterruptedWriteLeavesTheOldFile) {
    const auto path = dir / "a.json";
    writeText(path, "{\"old\":1}");
    files::setWriteInterruptHookForTesting(&throwMidWrite);
    // writeJsonFile runs on this thread, so the exception reaches the test. The new text goes to
    // a.json.tmp first, which is removed on the way out, and a.json is never opened for writing.
    EXPECT_THROW(writeJsonFile(path, Json{{"new", std::string(1000, 'x')}}), std::runtime_error);
    EXPECT_EQ(readText(path), "{\"old\":1}");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.json.tmp"));
}

TEST_F(InterruptedWriteTest, AStoreWhoseWriteWasCutByACrashLoadsItsPreviousContent) {
    const auto path = dir / "colorConfig.json";
    {
        JsonFileStore store(path, Mode::CreateIfMissing);
        store.save(Json{{"colors", Json::array({1, 2, 3})}});
        // The old content must be on disk and the queue empty before the fork, so that the child's
        // write is the only one in progress.
        store.flush();
    }
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        files::setWriteInterruptHookForTesting(&exitMidWrite);
        // The child writes directly and not through a store: fork() copies just the calling
        // thread, so a writer thread of the parent would not run in the child.
        writeJsonFile(path, Json{{"colors", Json::array({4, 5, 6, 7, 8, 9})}});
        ::_exit(0);  // not reached when the hook ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 3 comes from the hook. A 0 would mean that the write ran to its end and nothing was
    // interrupted.
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the child died in the middle of its write";
    EXPECT_TRUE(std::filesystem::exists(dir / "colorConfig.json.tmp")) << "the half-written file is left";

    // The leftover .tmp file must be ignored: the load finds the old colours and reports no error.
    JsonFileStore reloaded(path, Mode::CreateIfMissing);
    EXPECT_EQ(reloaded.json(), (Json{{"colors", Json::array({1, 2, 3})}}));
    EXPECT_EQ(errors.count(), 0u);
}

}  // namespace
}  // namespace luxa::model
