// The program never writes into its own folder: config.json and the built-in
// colours are used through copies in the user folder, made from the shipped
// files when missing.

#include <gtest/gtest.h>

#include <filesystem>

#include "ModelTestUtil.h"
#include "TempDir.h"
#include "model/ConfigStores.h"
#include "model/store/FileWriter.h"

namespace luxa::model {
namespace {

using test::CapturedErrors;
using test::readText;
using test::writeText;

namespace fs = std::filesystem;

// Kept as one exact text because the tests compare files byte for byte. A save that reordered the
// keys or turned 50.0 into 50 would show up even though the JSON value is equal.
const char* const kShippedPreferences = R"({"modeIndex":3,"syncSpeed":50.0,"isSysTray":true})";

class UserCopiesTest : public ::testing::Test {
protected:
    // The files must be written before the folder loses its write permission, since nothing can be
    // created in it afterwards. The user folder is left uncreated here.
    UserCopiesTest() {
        writeText(shipped("config.json"), kShippedPreferences);
        fs::copy_file(fs::path(LUXA_SOURCE_DIR) / "assets/config/colorConfig.json", shipped("colorConfig.json"));
        shippedColours = readText(shipped("colorConfig.json"));
        // The shipped folder is read-only, as in an installed program.
        fs::permissions(dir / "shipped", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~UserCopiesTest() override {
        // Runs in the destructor body because the members, dir among them, are destroyed only
        // after it; pending writes are finished while their folder still exists.
        FileWriter::shared().flush();
        // Removing files from a folder needs write permission on the folder, so it has to be back
        // before dir is destroyed.
        fs::permissions(dir / "shipped", fs::perms::owner_write, fs::perm_options::add);
    }

    ConfigFolders folders() const { return ConfigFolders{dir / "user", dir / "shipped"}; }
    fs::path user(const char* name) const { return dir / "user" / name; }
    fs::path shipped(const char* name) const { return dir / "shipped" / name; }

    luxa::test::TempDir dir;
    CapturedErrors errors;
    std::string shippedColours;
};

TEST_F(UserCopiesTest, TheFirstStartSeedsTheCopiesAndSavesChangeOnlyThem) {
    {
        ConfigStores stores(folders());
        EXPECT_EQ(stores.preferences().getStartModeIndex(), 3);
        // Checked before any flush: the copy must already be on disk once the preferences have
        // been read.
        EXPECT_EQ(readText(user("config.json")), kShippedPreferences);
        stores.preferences().saveModeIndex(5);

        ColorPresetStore& builtIn = stores.defaultColorPresetStore();
        EXPECT_EQ(readText(user(kBuiltInColorCopyName)), shippedColours);
        // value() throws when the shipped colours hold no auto-saved preset, so the test then
        // fails here and not at a later comparison.
        ColorPreset autoSave = autoSavedColorPreset(builtIn).value();
        autoSave.topLightList.assign(12, RgbColor{1, 2, 3});
        builtIn.upsertPreset(autoSave);
        // Brings both saves to disk, so the files can be read as text below and by a second set of
        // stores.
        stores.flush();
    }
    EXPECT_EQ(readText(shipped("config.json")), kShippedPreferences) << "the shipped files stay as they are";
    EXPECT_EQ(readText(shipped("colorConfig.json")), shippedColours);
    // Only modeIndex went from 3 to 5; key order, the other values and the form of 50.0 are
    // unchanged.
    EXPECT_EQ(readText(user("config.json")), R"({"modeIndex":5,"syncSpeed":50.0,"isSysTray":true})");
    EXPECT_FALSE(fs::exists(user("colorConfig.json"))) << "the user's own presets are a file of their own";

    // The next start reads the copies, not the shipped files.
    ConfigStores again(folders());
    // The shipped file still says 3, so a 5 can come only from the copy.
    EXPECT_EQ(again.preferences().getStartModeIndex(), 5);
    EXPECT_EQ(autoSavedColorPreset(again.defaultColorPresetStore())->topLightList.at(0), (RgbColor{1, 2, 3}));
    EXPECT_EQ(errors.count(), 0u);
}

TEST_F(UserCopiesTest, ADamagedCopyIsKeptAsideAndTheStoreStartsFromTheShippedFile) {
    // Cut off inside a key, so it is not valid JSON. Its modeIndex is 5 and the shipped one 3,
    // which tells a half-used damaged file from a fresh start.
    const std::string damaged = R"({"modeIndex":5,"syncSp)";
    writeText(user("config.json"), damaged);
    {
        ConfigStores stores(folders());
        EXPECT_EQ(stores.preferences().getStartModeIndex(), 3) << "the shipped defaults, not an empty store";
        // Even a flush leaves the damaged text in place, because loading the shipped values does
        // not count as a change to save.
        stores.flush();
        EXPECT_EQ(readText(user("config.json")), damaged) << "nothing written before the next save";
        EXPECT_EQ(readText(user("config.json.bak")), damaged);
        EXPECT_EQ(errors.count(), 1u);

        // A field other than modeIndex is saved, so the text below shows both sources: 3 from the
        // shipped file and false from this call.
        stores.preferences().saveIsSysTray(false);
        stores.flush();
    }
    EXPECT_EQ(readText(user("config.json")), R"({"modeIndex":3,"syncSpeed":50.0,"isSysTray":false})");
    EXPECT_EQ(readText(user("config.json.bak")), damaged) << "the damaged copy is still aside";
}

TEST_F(UserCopiesTest, WithoutShippedFilesTheStoresStartEmptyAndTheFirstSaveWritesTheCopy) {
    // The fixture made the folder read-only, and its entries can be removed only once it is
    // writable again.
    fs::permissions(dir / "shipped", fs::perms::owner_write, fs::perm_options::add);
    fs::remove(shipped("config.json"));
    fs::remove(shipped("colorConfig.json"));
    ConfigStores stores(folders());
    EXPECT_EQ(stores.preferences().getStartModeIndex(), 0);
    EXPECT_FALSE(autoSavedColorPreset(stores.defaultColorPresetStore()).has_value());
    EXPECT_FALSE(fs::exists(user("config.json")));
    stores.preferences().saveModeIndex(2);
    stores.flush();
    // Just the saved key is written; values that were merely defaults do not enter the file.
    EXPECT_EQ(readText(user("config.json")), R"({"modeIndex":2})");
    EXPECT_EQ(errors.count(), 0u);
}

// A packaged or linked install makes the program's own files links. The program
// only reads them, so it follows those links; in the user folder, where it
// writes, a link stays refused.
TEST(LinkedInstallTest, TheShippedFilesAreReadThroughTheirLinksTheUserFilesAreNot) {
    luxa::test::TempDir dir;
    const char* const names[] = {"config.json", "colorConfig.json", "gameKeyConfig.json", "musicConfig.json",
                                 "sceneConfig.json"};
    fs::create_directories(dir / "package");
    fs::create_directories(dir / "shipped");
    for (const char* name : names) {
        fs::copy_file(fs::path(LUXA_SOURCE_DIR) / "assets/config" / name, dir / "package" / name);
        fs::create_symlink(dir / "package" / name, dir / "shipped" / name);
    }
    // Compares parsed values, so layout and spacing do not matter for these five checks.
    const auto packaged = [&](const char* name) { return Json::parse(readText(dir / "package" / name)); };
    CapturedErrors errors;
    {
        ConfigStores stores(ConfigFolders{dir / "user", dir / "shipped"});
        EXPECT_EQ(stores.defaultMusicConfigStore().json(), packaged("musicConfig.json"));
        EXPECT_EQ(stores.defaultSceneConfigStore().json(), packaged("sceneConfig.json"));
        EXPECT_EQ(stores.defaultGameKeyConfigStore().json(), packaged("gameKeyConfig.json"));
        EXPECT_EQ(stores.defaultColorPresetStore().json(), packaged("colorConfig.json"));
        EXPECT_EQ(stores.preferencesStore().json(), packaged("config.json"));
        stores.flush();
    }
    EXPECT_EQ(readText(dir / "user" / kBuiltInColorCopyName), readText(dir / "package" / "colorConfig.json"))
        << "the user copy is seeded from the link's target";
    // symlink_status looks at the entry itself, so this holds only if the copy is a real file and
    // not a copied link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "user" / "config.json")));
    EXPECT_EQ(errors.count(), 0u);

    // create_symlink throws if the name exists, so this also relies on the first start leaving no
    // musicConfig.json in the user folder.
    fs::create_symlink(dir / "package" / "musicConfig.json", dir / "user" / "musicConfig.json");
    ConfigStores stores(ConfigFolders{dir / "user", dir / "shipped"});
    // The link's target is a valid file, yet the store stays empty and one error is reported: the
    // link itself is the reason.
    EXPECT_TRUE(stores.userMusicConfigStore().json().empty());
    EXPECT_EQ(errors.count(), 1u);
}

}  // namespace
}  // namespace luxa::model
