// Every store of the user folder against files a careless user or an unkind disk
// leaves behind: nothing outside the folder changes, nothing readable is lost,
// and each problem is reported once.

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ModelTestUtil.h"
#include "TempDir.h"
#include "files/DurableFiles.h"
#include "files/LocalFiles.h"
#include "model/ConfigStores.h"
#include "model/FileNotices.h"
#include "model/store/FileWriter.h"

namespace luxa::model {
namespace {

using test::CapturedErrors;
using test::readText;
using test::writeText;

namespace fs = std::filesystem;

// Takes away this thread's power to read what its owner alone may read: root
// reads any file, so the file system user of the thread becomes "nobody" (the
// change is the thread's own on Linux). Without root the files' own modes do
// the same, and nothing changes here.
class AsAnotherUser {
public:
    // setfsuid returns the previous user id and reports no failure, so the one call both switches
    // and remembers what to restore. On Linux, leaving user 0 this way also drops the capabilities
    // that let root pass over file modes, and going back to 0 brings them back.
    AsAnotherUser() : previous_(static_cast<uid_t>(::setfsuid(kNobody))) {}
    ~AsAnotherUser() { ::setfsuid(previous_); }
    // A copy would restore the user a second time, at the end of its own scope.
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    uid_t previous_;
};

// The notices the user would see, by file name.
class CapturedNotices {
public:
    CapturedNotices() {
        setFileNoticeListener([](const FileNotice&) {});  // drops what earlier tests left waiting
        // The listener holds a pointer to this object, so the object must stay where it is and
        // must clear the listener before it goes. Copying is deleted for the same reason.
        setFileNoticeListener([this](const FileNotice& notice) {
            std::lock_guard lock(mutex_);
            ++counts_[notice.fileName];
        });
    }
    // This sets an empty listener and does not put back an earlier one. An inner instance
    // therefore also ends the counting of an outer one, and a test that makes its own must ask its
    // own for counts.
    ~CapturedNotices() { setFileNoticeListener({}); }
    CapturedNotices(const CapturedNotices&) = delete;
    CapturedNotices& operator=(const CapturedNotices&) = delete;

    int count(const std::string& fileName) const {
        // The listener takes the same lock, so a notice raised on another thread cannot change the
        // map during the lookup. A file with no notice counts as 0.
        std::lock_guard lock(mutex_);
        const auto it = counts_.find(fileName);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
};

struct StoreUnderTest {
    const char* fileName;
    // Opens the store through its accessor and hands it back as the common base, so one loop can
    // drive stores of different types. The lambdas spell out the reference return type because a
    // deduced one would be a copy.
    std::function<JsonFileStore&(ConfigStores&)> open;
};

const std::vector<StoreUnderTest>& everyUserStore() {
    // Built on first use and kept until the program ends, so callers may hold references to the
    // entries. A new user store needs a row here to be covered by the loops below.
    static const std::vector<StoreUnderTest> stores{
        {"config.json", [](ConfigStores& s) -> JsonFileStore& { return s.preferencesStore(); }},
        {kBuiltInColorCopyName, [](ConfigStores& s) -> JsonFileStore& { return s.defaultColorPresetStore(); }},
        {"colorConfig.json", [](ConfigStores& s) -> JsonFileStore& { return s.userColorPresetStore(); }},
        {"subdeviceConfig.json", [](ConfigStores& s) -> JsonFileStore& { return s.subdeviceConfigStore(); }},
        {"gameKeyConfig.json", [](ConfigStores& s) -> JsonFileStore& { return s.userGameKeyConfigStore(); }},
        {"musicConfig.json", [](ConfigStores& s) -> JsonFileStore& { return s.userMusicConfigStore(); }},
        {"sceneConfig.json", [](ConfigStores& s) -> JsonFileStore& { return s.userSceneConfigStore(); }},
        {"gamePreferencesConfig.json", [](ConfigStores& s) -> JsonFileStore& { return s.gamePreferencesStore(); }},
        {"nimraZavelUserConfig.json", [](ConfigStores& s) -> JsonFileStore& { return s.lightBarUserConfigStore(); }},
    };
    return stores;
}

// Every file below `folder` with its content (a link as "-> target").
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // The error code forms of the iterator do not throw: a folder that is missing or cannot be
    // opened ends the walk, and the result holds what was gathered so far. Linked folders are not
    // entered, which is the iterator's default.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto relative = fs::relative(it->path(), folder).string();
        // The link test has to come first, because is_regular_file follows links. In the other
        // order, a link to a file would be recorded as if it were that file, and a swap of one for
        // the other would go unnoticed.
        if (it->is_symlink()) {
            files[relative] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            files[relative] = readText(it->path());
        } else {
            files[relative] = "(folder)";
        }
    }
    return files;
}

std::size_t reportsNaming(const CapturedErrors& errors, const std::string& fileName) {
    std::size_t count = 0;
    for (const auto& report : errors.reports()) {
        // The slash makes the name start right after a folder, so a file whose name merely ends in
        // the same letters is not counted. A longer name that begins with it, such as the copy
        // ending in .bak, does count. A report counts once even if it names the file twice.
        if (report.error.find("/" + fileName) != std::string::npos) ++count;
    }
    return count;
}

// Gives each test a temporary tree with three parts: the user folder the stores work in, the
// shipped defaults, and an outside folder that nothing may change. Only the preferences and the
// colours have shipped content here, so the other stores have no defaults to fall back on in these
// tests.
class HostileFilesTest : public ::testing::Test {
protected:
    HostileFilesTest() {
        fs::create_directories(dir / "work" / "user");
        fs::create_directories(dir / "shipped");
        fs::create_directories(dir / "outside");
        writeText(dir / "shipped" / "config.json", R"({"syncSpeed":0.95,"isSysTray":true})");
        writeText(dir / "shipped" / "colorConfig.json", R"({"colors":[]})");
        writeText(outsideFile(), R"({"not":"yours"})");
        // Another user may pass through to the files (and is refused by their modes).
        for (const auto& folder : {dir.path(), dir / "work", dir / "work" / "user"}) {
            // Execute permission without read lets another user pass through a folder to a known
            // name but not list it. The refusal then comes from the mode of the file itself, which
            // is the case under test.
            fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        }
    }
    // Runs before the members are destroyed, so writes still waiting in the shared writer are
    // finished while the temporary folder exists.
    ~HostileFilesTest() override { FileWriter::shared().flush(); }

    fs::path user(const std::string& name) const { return dir / "work" / "user" / name; }
    fs::path outsideFile() const { return dir / "outside" / "target.json"; }
    ConfigFolders folders() const { return ConfigFolders{dir / "work" / "user", dir / "shipped"}; }

    // Declared first so that it is destroyed last, after the two captures below.
    luxa::test::TempDir dir;
    CapturedErrors errors;
    CapturedNotices notices;
};

// A change that a save must write, and one more to see it is not told twice.
void saveTwice(JsonFileStore& store) {
    for (int i = 0; i < 2; ++i) {
        Json map = store.json();
        // The value differs in each round, so the second save has a real change too. Afterwards
        // the store holds 1 under this key.
        map["probe"] = i;
        store.save(map);
    }
    // Waits for the saves, so that the caller can look at the disk right after this function.
    store.flush();
}

// Goes through each store with a file that has content but no permissions at all. The store must
// remember from its load that the content was never seen, and must keep later changes in memory
// instead of replacing the file.
TEST_F(HostileFilesTest, AFileThatCannotBeReadIsNeverWrittenOverAndIsToldOnce) {
    const std::string precious = R"({"precious":[1,2,3]})";
    for (const auto& store : everyUserStore()) {
        SCOPED_TRACE(store.fileName);
        writeText(user(store.fileName), precious);
        fs::permissions(user(store.fileName), fs::perms::none);
        ConfigStores stores(folders());
        JsonFileStore* opened = nullptr;
        {
            // Only the opening runs as the other user. The saves that follow run with the normal
            // rights, under which root could replace the file, so it is the refusal remembered by
            // the store that has to protect it.
            AsAnotherUser stranger;
            opened = &store.open(stores);
        }
        EXPECT_TRUE(opened->savesRefused());
        saveTwice(*opened);
        EXPECT_EQ(opened->json()["probe"], 1) << "the store runs in memory";
        // The change exists in memory only, so the store may not claim that it reached the disk.
        EXPECT_FALSE(opened->confirmSaved());
        EXPECT_EQ(readText(user(store.fileName)), precious);
        EXPECT_EQ(fs::status(user(store.fileName)).permissions(), fs::perms::none);
        // The captured errors add up over the whole loop, so they are counted by file name and not
        // in total. The two saves must not add a second report to the one from loading.
        EXPECT_EQ(reportsNaming(errors, store.fileName), 1u);
        EXPECT_EQ(notices.count(store.fileName), 1);
        fs::permissions(user(store.fileName), fs::perms::owner_read | fs::perms::owner_write);
    }
}

// Runs four kinds of obstacle against each of the nine stores. Each round plants the obstacle,
// opens the store, saves twice, loads again and then checks both the store and the outside folder.
TEST_F(HostileFilesTest, HostileEntriesInPlaceOfAStoreFile) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        std::function<void(const fs::path&, JsonFileStore&)> check;
    };
    const fs::path outside = outsideFile();
    const Case cases[] = {
        {"a folder",
         [](const fs::path& path) {
             fs::create_directories(path);
             writeText(path / "kept.txt", "inside");
         },
         [](const fs::path& path, JsonFileStore& store) {
             // A folder cannot give way to a file without losing what is in it, so saving is
             // refused here, unlike the link cases below.
             EXPECT_TRUE(store.savesRefused());
             EXPECT_EQ(readText(path / "kept.txt"), "inside");
         }},
        {"a dangling link out of the folder",
         [&](const fs::path& path) { fs::create_symlink(outside.parent_path() / "missing.json", path); },
         [&](const fs::path& path, JsonFileStore& store) {
             // Opening a dangling link for writing would create its target, so the absence of this
             // file shows that no write went through the link.
             EXPECT_FALSE(fs::exists(outside.parent_path() / "missing.json"));
             EXPECT_FALSE(store.savesRefused());
             // symlink_status looks at the entry itself. Plain status would follow a link and
             // could report its target as a regular file.
             EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "the save replaced the link";
             fs::path aside = path;
             aside += ".bak";
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(aside))) << "the link is kept aside";
         }},
        {"a link to a file out of the folder",
         [&](const fs::path& path) { fs::create_symlink(outside, path); },
         [&](const fs::path& path, JsonFileStore& store) {
             // This key occurs only in the outside file, so finding it would mean that the load
             // had followed the link.
             EXPECT_EQ(store.json().count("not"), 0u) << "the link is not read";
             EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
         }},
        {"a link in place of the temporary file",
         [&](const fs::path& path) {
             // The planted name is the store file's name with .tmp added. A save that opened this
             // name through the link would write into the outside file, which the later comparison
             // of snapshots would show.
             fs::path temp = path;
             temp += ".tmp";
             fs::create_symlink(outside, temp);
         },
         [&](const fs::path& path, JsonFileStore&) {
             EXPECT_NE(readText(path).find("probe"), std::string::npos) << "the save went to the store file";
         }},
    };
    for (const auto& c : cases) {
        for (const auto& store : everyUserStore()) {
            SCOPED_TRACE(std::string(c.what) + ": " + store.fileName);
            // A new folder for each combination keeps the entries and side copies of one round
            // from affecting the next.
            luxa::test::TempDir scratch;
            fs::create_directories(scratch / "user");
            const fs::path path = scratch / "user" / store.fileName;
            c.plant(path);
            // Both baselines are taken after planting and before opening, so whatever differs
            // later was caused by the store.
            const auto outsideBefore = snapshot(dir / "outside");
            const auto before = errors.count();
            ConfigStores stores(ConfigFolders{scratch / "user", dir / "shipped"});
            JsonFileStore& opened = store.open(stores);
            saveTwice(opened);
            opened.load();  // the same entry again: nothing new to tell
            c.check(path, opened);
            EXPECT_EQ(snapshot(dir / "outside"), outsideBefore);
            // The bound is one and not exactly one, since this loop does not demand a report for
            // each kind of obstacle. It still catches a report repeated by the second save or by
            // the reload.
            EXPECT_LE(errors.count() - before, 1u);
        }
    }
}

// Every store with a name of a megabyte (the cut does not depend on the size;
// a debug build decodes a larger file slowly), then the 10 MB preset name that
// froze the colour page.
TEST_F(HostileFilesTest, LongNamesAreCutToTheLimitOnLoadWithOneReport) {
    const std::string huge(1024 * 1024, 'n');
    // One character over the limit is the shortest name that must be cut, so both ends of the
    // range are tried in the same record.
    const std::string long_(kMaxNameLength + 1, 'l');
    for (const auto& store : everyUserStore()) {
        SCOPED_TRACE(store.fileName);
        const std::string text = R"({"list":[{"name":")" + huge + R"(","exeName":")" + long_ +
                                 R"(","nikeName":")" + long_ + R"(","id":1}]})";
        writeText(user(store.fileName), text);
        ConfigStores stores(folders());
        JsonFileStore& opened = store.open(stores);
        const Json& record = opened.json()["list"][0];
        // The names consist of one-byte letters, so the size in bytes equals the number of
        // characters that the limit counts.
        for (const char* key : kNameKeys) EXPECT_EQ(record[key].get<std::string>().size(), kMaxNameLength) << key;
        EXPECT_EQ(record["id"], 1);
        EXPECT_EQ(reportsNaming(errors, store.fileName), 1u);
        opened.load();
        EXPECT_EQ(reportsNaming(errors, store.fileName), 1u);
        // The store now holds shortened names, and a later save would write those, so the copy is
        // the place where the full names survive.
        EXPECT_EQ(readText(user(std::string(store.fileName) + ".bak")), text) << "the whole text is kept aside";
    }
}

TEST_F(HostileFilesTest, ATenMegabytePresetNameIsCutToTheLimitOnLoadWithOneReport) {
    const std::string text = R"({"colors":[{"id":7,"name":")" + std::string(10 * 1024 * 1024, 'n') + R"("}]})";
    writeText(user("colorConfig.json"), text);
    ConfigStores stores(folders());
    ColorPresetStore& presets = stores.userColorPresetStore();
    // Compares the content as well as the length: the start of the name is kept, with nothing
    // added to mark the cut.
    EXPECT_EQ(presets.json()["colors"][0]["name"].get<std::string>(), std::string(kMaxNameLength, 'n'));
    EXPECT_EQ(reportsNaming(errors, "colorConfig.json"), 1u);
    EXPECT_EQ(readText(user("colorConfig.json.bak")), text);
}

TEST(CutLongNamesTest, CountsCodePointsAndNeverSplitsOne) {
    Json value = Json::parse(R"({"a":[{"name":""}],"other":"x"})");
    std::string name;
    // This character takes three bytes in UTF-8, so counting bytes would cut far too early and
    // could end in the middle of a character.
    for (std::size_t i = 0; i < kMaxNameLength + 5; ++i) name += "灯";
    value["a"][0]["name"] = name;
    value["other"] = name;
    // The result is the number of names cut. It is 1 although two strings are too long, because
    // the key "other" does not hold a name.
    EXPECT_EQ(cutLongNames(value), 1u);
    // The limit in characters times three gives the expected number of bytes.
    EXPECT_EQ(value["a"][0]["name"].get<std::string>(), name.substr(0, kMaxNameLength * 3));
    EXPECT_EQ(value["other"].get<std::string>(), name) << "only names are cut";
}

TEST_F(HostileFilesTest, ADamagedFileIsHandledOncePerChange) {
    writeText(user("gamePreferencesConfig.json"), "{broken");
    // The constructor already loads the file, so the first report is there before any call to
    // load().
    GamePreferencesStore store(user("gamePreferencesConfig.json"), JsonFileStore::Mode::CreateIfMissing);
    EXPECT_EQ(errors.count(), 1u);
    // With the first copy removed, a copy found later could only come from handling the same
    // damage again.
    fs::remove(user("gamePreferencesConfig.json.bak"));
    for (int tick = 0; tick < 5; ++tick) store.load();
    EXPECT_EQ(errors.count(), 1u) << "the same damage is not reported again";
    EXPECT_FALSE(fs::exists(user("gamePreferencesConfig.json.bak"))) << "nor copied aside again";

    // This text is valid JSON but has a list where the store needs an object. The content has
    // changed, so it counts as new damage, with its own report and a new side copy.
    writeText(user("gamePreferencesConfig.json"), "[\"a list\"]");
    store.load();
    EXPECT_EQ(errors.count(), 2u);
    EXPECT_EQ(readText(user("gamePreferencesConfig.json.bak")), "[\"a list\"]");
    writeText(user("gamePreferencesConfig.json"), R"({"gamePreferences":[]})");
    store.load();
    // A good load clears the failed state, so a repaired file is used again without making a new
    // store.
    EXPECT_FALSE(store.loadFailed());
}

TEST_F(HostileFilesTest, LeftoversOfAKilledRunAreTidiedAtTheNextStart) {
    // Plants three leftovers: a store file that was created but never filled, a half-written
    // temporary file of a store, and a temporary file that belongs to no store.
    writeText(user("config.json"), "");
    writeText(user("sceneConfig.json.tmp"), "{\"half");
    writeText(user("notes.tmp"), "not ours");
    // Comes before any store is opened on the folder, as at a start. The name decides what is
    // removed: sceneConfig.json.tmp matches a store file, notes.tmp does not.
    removeLeftoverTempFiles(dir / "work" / "user");
    EXPECT_FALSE(fs::exists(user("sceneConfig.json.tmp")));
    EXPECT_TRUE(fs::exists(user("notes.tmp")));

    ConfigStores stores(folders());
    // The empty file is not valid JSON, yet the speed comes out as the shipped 0.95, because an
    // empty copy is treated like a missing one.
    EXPECT_DOUBLE_EQ(stores.preferences().getSyncSpeed(), 0.95);
    EXPECT_EQ(readText(user("config.json")), readText(dir / "shipped" / "config.json")) << "an empty copy is seeded again";
}

TEST_F(HostileFilesTest, AStoredSpeedOutOfItsOptionsReadsAsTheDefault) {
    // The values lie above the options, near the largest finite double, and below zero. Each is a
    // valid JSON number, so the file loads and the value is turned down only when it is read.
    for (const char* speed : {"5.0", "1e308", "-1.0"}) {
        SCOPED_TRACE(speed);
        writeText(user("config.json"), std::string(R"({"syncSpeed":)") + speed + R"(,"gameSyncSpeed":)" + speed + "}");
        ConfigStores stores(folders());
        const auto before = errors.count();
        for (int read = 0; read < 3; ++read) {
            EXPECT_DOUBLE_EQ(stores.preferences().getSyncSpeed(), kDefaultSpeedRate);
            EXPECT_DOUBLE_EQ(stores.preferences().getGameSyncSpeed(), kDefaultSpeedRate);
        }
        // Three reads of two keys make six rejections but only two reports. The baseline taken in
        // each round keeps the reports of the earlier speeds out of the count.
        EXPECT_EQ(errors.count() - before, 2u) << "once for each key";
    }
}

// A flood of records: the file is not used, kept aside whole, told once (the
// error log naming it, one notice) however often it is read again, and the
// store runs on its defaults (the shipped content for the user copies).
TEST_F(HostileFilesTest, AFileWithTooManyRecordsOrBytesIsKeptAsideToldOnceAndNotUsed) {
    // Builds a JSON text with the given number of entries. For two entries it gives
    // {"k0":0,"k1":0} as keys, or a "probe" key followed by "list":[{"id":0},{"id":1}] as records.
    // The probe value would show up in the comparison below if part of a refused file were used.
    const auto many = [](std::size_t count, bool asKeys) {
        std::string text = asKeys ? "{" : R"({"probe":"kept","list":[)";
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) text += ',';
            text += asKeys ? "\"k" + std::to_string(i) + "\":0" : "{\"id\":" + std::to_string(i) + "}";
        }
        return text + (asKeys ? "}" : "]}");
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
    };
    const Case cases[] = {
        {"too many records in a list", [&](const fs::path& path) { writeText(path, many(kMaxStoreRecords + 1, false)); }},
        {"too many keys in an object", [&](const fs::path& path) { writeText(path, many(kMaxStoreRecords + 1, true)); }},
        // A valid start; the rest (a hole, never written to the disk) is not read.
        {"too many bytes",
         [](const fs::path& path) {
             writeText(path, R"({"probe":"kept"})");
             // Growing the file adds zero bytes up to one byte past the limit, so the size alone
             // has to rule it out, even though its first bytes are a complete object.
             fs::resize_file(path, kMaxStoreBytes + 1);
         }},
    };
    const Json shippedPreferences = Json::parse(readText(dir / "shipped" / "config.json"));
    const Json shippedColours = Json::parse(readText(dir / "shipped" / "colorConfig.json"));
    for (const auto& c : cases) {
        for (const auto& store : everyUserStore()) {
            SCOPED_TRACE(std::string(c.what) + ": " + store.fileName);
            luxa::test::TempDir scratch;
            const fs::path path = scratch / "user" / store.fileName;
            c.plant(path);
            const std::string planted = readText(path);
            // Each combination counts with its own captures, starting from zero. The new notice
            // capture takes over the listener from the fixture's, so only ownNotices is asked
            // below.
            CapturedErrors ownErrors;
            CapturedNotices ownNotices;
            ConfigStores stores(ConfigFolders{scratch / "user", dir / "shipped"});
            JsonFileStore& opened = store.open(stores);
            EXPECT_TRUE(opened.loadFailed());
            // Saving stays allowed, unlike with a file that could not be read, because the whole
            // content is already kept aside.
            EXPECT_FALSE(opened.savesRefused());
            // Seven of the nine stores fall back to an empty object. The preferences and the
            // built-in colour copy have shipped content to fall back on, and the user's own
            // colours do not, although the shipped file has the same name.
            Json expected = Json::object();
            if (std::string(store.fileName) == "config.json") expected = shippedPreferences;
            if (std::string(store.fileName) == kBuiltInColorCopyName) expected = shippedColours;
            EXPECT_EQ(opened.json(), expected);
            // Read again here, and by another thread's stores of the same folder.
            opened.load();
            // A second set of stores has its own objects, so telling the problem once cannot
            // depend on a flag inside a single store.
            ConfigStores otherThread(ConfigFolders{scratch / "user", dir / "shipped"});
            store.open(otherThread);
            EXPECT_EQ(reportsNaming(ownErrors, store.fileName), 1u);
            EXPECT_EQ(ownNotices.count(store.fileName), 1);
            fs::path aside = path;
            aside += ".bak";
            // Comparing inside EXPECT_TRUE keeps a failure message short; EXPECT_EQ would print
            // both of these very large texts.
            EXPECT_TRUE(readText(aside) == planted) << "kept aside whole";
            EXPECT_TRUE(readText(path) == planted) << "nothing written over before a change";
            saveTwice(opened);
            // The saves may replace the store file itself, but after that the side copy is the
            // only place with the original content and must not be overwritten.
            EXPECT_TRUE(readText(aside) == planted) << "a save leaves the copy aside";
        }
    }
}

// Fills a list with exactly the permitted number of entries. Together with the test above, which
// uses one more, it fixes the limit as inclusive. Plain numbers count as entries just as objects
// do.
TEST_F(HostileFilesTest, AFileAtTheLimitsLoads) {
    std::string text = R"({"list":[)";
    for (std::size_t i = 0; i < kMaxStoreRecords; ++i) text += (i > 0 ? ",1" : "1");
    text += "]}";
    writeText(user("musicConfig.json"), text);
    ConfigStores stores(folders());
    EXPECT_FALSE(stores.userMusicConfigStore().loadFailed());
    EXPECT_EQ(stores.userMusicConfigStore().json()["list"].size(), kMaxStoreRecords);
    EXPECT_EQ(errors.count(), 0u);
}

// A record of the wrong type fails its list, as before; now the error log names
// the file, the user sees the notice, both once however often the list is read
// (and by however many threads), and the file is kept aside.
TEST_F(HostileFilesTest, WronglyTypedRecordsNameTheFileAndShowTheNoticeOnce) {
    // Pairs a file that is valid JSON with the call that turns its records into objects. Loading
    // such a file succeeds, and the failure comes only from that call. A missing field fails as
    // well: the music record has nothing but an id and a name.
    struct RecordStore {
        const char* fileName;
        const char* record;
        std::function<void(ConfigStores&)> read;
    };
    const RecordStore cases[] = {
        {"colorConfig.json", R"({"colors":[{"id":"one","name":"x"}]})",
         [](ConfigStores& s) { s.userColorPresetStore().loadPresets(); }},
        {kBuiltInColorCopyName, R"({"colors":[{"id":0,"name":7}]})",
         [](ConfigStores& s) { s.defaultColorPresetStore().loadPresets(); }},
        {"subdeviceConfig.json", R"({"subdevice":[{"subdeviceId":5}]})",
         [](ConfigStores& s) { s.subdeviceConfigStore().loadSubdevices(); }},
        {"gameKeyConfig.json", R"({"game":[{"id":1,"name":"g","gameKeyModelList":"none"}]})",
         [](ConfigStores& s) { s.userGameKeyConfigStore().loadGameModes(); }},
        {"musicConfig.json", R"({"musics":[{"id":1,"name":"m"}]})",
         [](ConfigStores& s) { s.userMusicConfigStore().loadMusicModes(); }},
        {"sceneConfig.json", R"({"scenes":[{"id":true}]})",
         [](ConfigStores& s) { s.userSceneConfigStore().loadSceneModes(); }},
        {"gamePreferencesConfig.json", R"({"gamePreferences":[{"exeName":"a.exe","speedRate":1}]})",
         [](ConfigStores& s) { s.gamePreferencesStore().parseGamePreferences(); }},
        {"nimraZavelUserConfig.json", R"({"NimraZavel":[{"id":7}]})",
         [](ConfigStores& s) { s.lightBarUserConfigStore().loadLightBarConfigs(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        luxa::test::TempDir scratch;
        const fs::path path = scratch / "user" / c.fileName;
        writeText(path, c.record);
        CapturedErrors ownErrors;
        CapturedNotices ownNotices;
        // The rounds run one after the other, each with new stores on the same folder, in place of
        // real threads. Six failing reads must still give one report and one notice.
        for (int thread = 0; thread < 2; ++thread) {
            ConfigStores stores(ConfigFolders{scratch / "user", dir / "shipped"});
            for (int read = 0; read < 3; ++read) {
                try {
                    // Each read has to throw, not only the first. Keeping the report quiet after
                    // the first time must not turn the failure into an empty list.
                    c.read(stores);
                    ADD_FAILURE() << "the list must fail";
                } catch (const ConfigParseError& error) {
                    EXPECT_NE(std::string(error.what()).find(c.fileName), std::string::npos) << error.what();
                }
            }
        }
        EXPECT_EQ(reportsNaming(ownErrors, c.fileName), 1u);
        EXPECT_EQ(ownNotices.count(c.fileName), 1);
        fs::path aside = path;
        aside += ".bak";
        // The store file and its copy both hold the original text: reading a bad list copies the
        // file aside but does not change it.
        EXPECT_EQ(readText(aside), c.record);
        EXPECT_EQ(readText(path), c.record) << "nothing written over";
    }
}

// Numbers of records the editors never make read as the values a new record
// gets, reported once per file however often (and by however many threads'
// stores) the list is read; the rest of the record stays as stored.
TEST_F(HostileFilesTest, RecordNumbersThePagesDoNotOfferReadAsTheirDefaultsReportedOnce) {
    const std::string colour = R"({"r":1,"g":2,"b":3})";
    // The text stops right after "speed": so that each case can add its own number and the closing
    // brackets.
    const std::string entry = R"({"id":4,"name":"e","colors":[)" + colour +
                              R"(],"colorTransform":"c","effectTransform":"t","speed":)";
    struct Case {
        const char* fileName;
        std::string text;
        // Returns a double so that whole-number speeds, speed rates and mode ids fit in one table.
        // The readers use at(0), which throws if the record was dropped, so a lost record cannot
        // pass for a default.
        std::function<double(ConfigStores&)> read;
        double expected;
    };
    // Out-of-range values are replaced and not moved to the nearest bound: 300, 101 and -1 as a
    // speed all read as 50. The speed rate 5.0 reads as the default rate and the mode id -1 as 0.
    const Case cases[] = {
        {"musicConfig.json", R"({"musics":[)" + entry + "300}]}",
         [](ConfigStores& s) { return s.userMusicConfigStore().loadMusicModes().at(0).speed; }, 50},
        {"sceneConfig.json", R"({"scenes":[)" + entry + "-1}]}",
         [](ConfigStores& s) { return s.userSceneConfigStore().loadSceneModes().at(0).speed; }, 50},
        {"gameKeyConfig.json",
         R"({"game":[{"id":4,"name":"g","gameKeyModelList":[{"keys":[65],"result":1,"isKeyboard":true,)"
         R"("KeyMouseEffect":{"colorRgbs":[],"colorTemplate":"c","effectTransform":"t","speed":101}}]}]})",
         [](ConfigStores& s) { return s.userGameKeyConfigStore().loadGameModes().at(0).gameKeyModelList.at(0).effect.speed; },
         50},
        {"gamePreferencesConfig.json",
         R"({"gamePreferences":[{"exeName":"a.exe","exeImgPath":"","isAutoGame":true,"speedRate":5.0,)"
         R"("gameModeId":3,"isMusicSync":false}]})",
         [](ConfigStores& s) { return s.gamePreferencesStore().parseGamePreferences().at(0).speedRate; },
         kDefaultSpeedRate},
        {"gamePreferencesConfig.json",
         R"({"gamePreferences":[{"exeName":"a.exe","exeImgPath":"","isAutoGame":true,"speedRate":0.95,)"
         R"("gameModeId":-1,"isMusicSync":false}]})",
         [](ConfigStores& s) { return s.gamePreferencesStore().parseGamePreferences().at(0).gameModeId; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        luxa::test::TempDir scratch;
        writeText(scratch / "user" / c.fileName, c.text);
        CapturedErrors ownErrors;
        for (int thread = 0; thread < 2; ++thread) {
            ConfigStores stores(ConfigFolders{scratch / "user", dir / "shipped"});
            for (int read = 0; read < 3; ++read) EXPECT_DOUBLE_EQ(c.read(stores), c.expected);
        }
        EXPECT_EQ(reportsNaming(ownErrors, c.fileName), 1u);
        // The default exists only in the value handed out. Reading must not write it back, so the
        // stored number stays on disk.
        EXPECT_EQ(readText(scratch / "user" / c.fileName), c.text) << "the file is left as it is";
    }
}

// Covers the file helpers below the stores: appending, creating and reading must each deal with
// the entry at the given path and never with what a link there points to.
TEST(LocalFilesTest, AppendsAndCreationsNeverGoThroughALink) {
    luxa::test::TempDir dir;
    writeText(dir / "target.txt", "target");
    fs::create_symlink(dir / "target.txt", dir / "log.txt");
    // A true result does not mean that the text was added as usual: the two ordinary appends
    // further down return false and still write "ab". It sets the linked case apart from those.
    EXPECT_TRUE(files::appendToFile(dir / "log.txt", "appended"));
    EXPECT_EQ(readText(dir / "target.txt"), "target");

    fs::create_symlink(dir / "missing.txt", dir / "dangling");
    // fs::exists follows links and would call this name free, and a normal open for writing would
    // then create missing.txt. The link itself already occupies the name, so nothing is created
    // and the result is false.
    EXPECT_FALSE(files::createFileIfMissing(dir / "dangling"));
    EXPECT_FALSE(fs::exists(dir / "missing.txt"));

    EXPECT_FALSE(files::appendToFile(dir / "plain.txt", "a"));
    EXPECT_FALSE(files::appendToFile(dir / "plain.txt", "b"));
    EXPECT_EQ(readText(dir / "plain.txt"), "ab");
    // Reading as a regular file fails by throwing, both for this name and for a folder, so a
    // caller cannot mistake either for an empty file.
    EXPECT_THROW(files::readRegularFile(dir / "log.txt"), std::runtime_error);
    EXPECT_THROW(files::readRegularFile(dir.path()), std::runtime_error);
}

TEST(ErrorLogLinkTest, ALinkedLogIsNotAppendedToItsTarget) {
    luxa::test::TempDir dir;
    writeText(dir / "elsewhere.txt", "mine");
    fs::create_directories(dir / "user");
    // The link stands at the log's own name before the first entry is written, so the log meets it
    // on its very first append.
    fs::create_symlink(dir / "elsewhere.txt", dir / "user" / "error_log.txt");
    // Goes through the real log class and not the helper, which shows that the rule about links
    // also holds for error entries.
    ErrorLog(dir / "user").appendErrorLogEntry(ErrorReport{"an error", "a stack"});
    EXPECT_EQ(readText(dir / "elsewhere.txt"), "mine");
}

}  // namespace
}  // namespace luxa::model
