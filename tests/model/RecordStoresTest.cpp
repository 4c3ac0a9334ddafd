/*
 * Checks how the record stores behind ConfigStores turn JSON files into lists of records and back,
 * using real files in a temporary folder. A typical test writes a file or upserts a record,
 * flushes, and then compares the exact text on disk or the list that a second ConfigStores loads
 * from it. Saving is deferred, so a flush has to come between a change and a look at the file. The
 * fixture installs its stores as those of the current thread, which is how free functions without
 * a store argument reach the same files. User files and built-in files live in separate folders,
 * and several tests depend on which of the two a record came from.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "ModelTestUtil.h"
#include "TempDir.h"
#include "model/ConfigStores.h"
#include "model/MergedModeLists.h"
#include "model/store/FileWriter.h"
#include "model/store/JsonValues.h"

namespace luxa::model {
namespace {

using test::CapturedErrors;
using test::readText;
using test::writeText;

// Each test gets its own fixture object, and so an empty folder and newly reset stores. Nothing
// loaded or saved by one test can show up in the next.
class RecordStoresTest : public ::testing::Test {
protected:
    // Resetting the thread's stores, rather than building a private ConfigStores, matters for
    // calls such as deleteColorPresetFromUserStore and subdeviceNickname, which are given no
    // stores and must still find these folders.
    RecordStoresTest()
        : stores(ConfigStores::resetForThisThread(ConfigFolders{dir / "user", dir / "assets" / "config"})) {}
    ~RecordStoresTest() override {
        // Pending writes have to finish while the folder still exists. The destructor body runs
        // before the members are destroyed, so the flush comes ahead of the removal of dir, and
        // the thread is then put back on its normal folders.
        FileWriter::shared().flush();
        ConfigStores::resetForThisThread(ConfigFolders::fromPaths());
    }

    std::filesystem::path user(const char* name) const { return dir / "user" / name; }
    std::filesystem::path asset(const char* name) const { return dir / "assets" / "config" / name; }
    // Use this instead of a bare readText after a change: without the flush the file could still
    // hold the text from before the save.
    std::string flushAndRead(const std::filesystem::path& path) {
        stores.flush();
        return readText(path);
    }

    // Must stay declared before stores. Members are initialised in declaration order, and the
    // initialiser of stores builds its paths from dir.
    luxa::test::TempDir dir;
    CapturedErrors errors;
    ConfigStores& stores;
};

// Sets the key alone and leaves the other fields at their defaults, which the expected text for
// "other" further down spells out: no auto game, speed rate 0.65, mode id 0 and no music sync.
GamePreference preference(const std::string& exeName) {
    GamePreference record;
    record.exeName = exeName;
    return record;
}

// The channel values run from 1 to 15 without a repeat, so two swapped lists or channels would
// change the expected text. The left list stays empty to cover how an empty list is written.
ColorPreset fixedPreset(int id, const std::string& name) {
    ColorPreset preset;
    preset.id = id;
    preset.name = name;
    preset.rightBottomLightList = {{1, 2, 3}};
    preset.rightLightList = {{4, 5, 6}};
    preset.topLightList = {{7, 8, 9}, {10, 11, 12}};
    preset.leftLightList = {};
    preset.leftBottomLightList = {{13, 14, 15}};
    return preset;
}

// Compares the whole file as text, not as parsed JSON, because key order and the absence of spaces
// are part of what is being pinned down.
TEST_F(RecordStoresTest, ColorPresetFileShapeAndKeyOrder) {
    // Asking for the store is enough to create the user file; nothing has been upserted yet when
    // its existence is checked.
    auto& store = stores.userColorPresetStore();
    EXPECT_TRUE(std::filesystem::exists(user("colorConfig.json"))) << "the user file is created";
    ColorPreset preset = fixedPreset(5, "Mine");
    preset.subdeviceConfigFileModelList = {{"-1-2-3-4-5-6", "", {{255, 0, 0}}}};
    store.upsertPreset(preset);
    EXPECT_EQ(flushAndRead(user("colorConfig.json")),
              R"({"colors":[{"id":5,"name":"Mine","rightBottomLightList":[{"r":1,"g":2,"b":3}],)"
              R"("rightLightList":[{"r":4,"g":5,"b":6}],"topLightList":[{"r":7,"g":8,"b":9},{"r":10,"g":11,"b":12}],)"
              R"("leftLightList":[],"leftBottomLightList":[{"r":13,"g":14,"b":15}],)"
              R"("subdeviceConfigFileModelList":[{"subdeviceId":"-1-2-3-4-5-6","nikeName":"","colorRgbList":[{"r":255,"g":0,"b":0}]}]}]})");
}

TEST_F(RecordStoresTest, UpsertAppendsThenReplacesInPlaceAndKeepsOtherKeys) {
    // The top-level keys "version" and "tail" are not part of the preset list. They stand on both
    // sides of "colors" to show that a save keeps foreign keys as well as their places.
    writeText(user("colorConfig.json"),
              R"({"version":2,"colors":[{"id":1,"name":"a","rightBottomLightList":[],"rightLightList":[],)"
              R"("topLightList":[{"r":300,"g":-1,"b":0}],"leftLightList":[],"leftBottomLightList":[]}],"tail":true})");
    auto& store = stores.userColorPresetStore();
    // Id 2 is not in the file, so it is appended at index 1. Id 1 is, so the second call
    // overwrites index 0 and the list ends with two entries, not three.
    store.upsertPreset(fixedPreset(2, "b"));
    store.upsertPreset(fixedPreset(1, "renamed"));
    const Json file = Json::parse(flushAndRead(user("colorConfig.json")));
    std::vector<std::string> keys;
    // The order is checked through iteration. An object type that sorts its keys would give
    // colors, tail, version here and fail.
    for (const auto& [key, value] : file.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "colors", "tail"}));
    ASSERT_EQ(file["colors"].size(), 2u);
    EXPECT_EQ(file["colors"][0]["name"], "renamed");
    EXPECT_EQ(file["colors"][1]["id"], 2);

    // A second ConfigStores has no list in memory and must read the file, so this has to follow
    // the flush above. Plain auto makes a copy, which matters because the temporary stores are
    // gone at the end of the statement.
    auto fresh = ConfigStores(stores.folders()).userColorPresetStore().loadPresets();
    EXPECT_EQ(fresh[0].subdeviceConfigFileModelList.size(), 0u) << "a preset without the key has none";
}

TEST_F(RecordStoresTest, ColourValuesAreKeptAsRead) {
    writeText(user("colorConfig.json"),
              R"({"colors":[{"id":1,"name":"a","rightBottomLightList":[],"rightLightList":[],)"
              R"("topLightList":[{"r":300,"g":-1,"b":0}],"leftLightList":[],"leftBottomLightList":[]}]})");
    auto& store = stores.userColorPresetStore();
    const auto presets = store.loadPresets();
    // Parsing does not clamp: 300 and -1 lie outside the range of a byte and still arrive
    // unchanged.
    EXPECT_EQ(presets.at(0).topLightList.at(0), (RgbColor{300, -1, 0}));
    // Only the conversion to a packed colour narrows the channels, by keeping their low eight
    // bits: 300 - 256 = 44 = 0x2C for red, -1 becomes 0xFF for green, blue stays 0, and the top
    // byte is a full alpha of 0xFF.
    EXPECT_EQ(presets.at(0).topLightList.at(0).toColor(), 0xFF2CFF00u);
    // Saving the loaded preset again must write 300 and -1, not the narrowed 44 and 255, so a load
    // followed by a save loses nothing.
    store.upsertPreset(presets[0]);
    EXPECT_NE(flushAndRead(user("colorConfig.json")).find(R"({"r":300,"g":-1,"b":0})"), std::string::npos);
}

TEST_F(RecordStoresTest, DeletingAMissingPresetSavesNothing) {
    // The spaces inside the brackets are deliberate. The stores write compact JSON, so even a save
    // of an unchanged list would alter this text and be noticed.
    const std::string text =
        R"({ "colors": [ {"id":1,"name":"a","rightBottomLightList":[],"rightLightList":[],)"
        R"("topLightList":[],"leftLightList":[],"leftBottomLightList":[]} ] })";
    writeText(user("colorConfig.json"), text);
    auto& store = stores.userColorPresetStore();
    // Id 9 matches no record, so the call returns false and the file keeps its original spacing.
    EXPECT_FALSE(store.deletePreset(fixedPreset(9, "x")));
    EXPECT_EQ(flushAndRead(user("colorConfig.json")), text);
    // Goes through the stores of the thread, with no store passed in. The name and the id match
    // here, and the save that follows rewrites the file in compact form.
    EXPECT_TRUE(deleteColorPresetFromUserStore(fixedPreset(1, "a")));
    EXPECT_EQ(flushAndRead(user("colorConfig.json")), R"({"colors":[]})");
}

TEST_F(RecordStoresTest, ABadSubdeviceEntryOnlyEndsThatPresetsSubdeviceList) {
    // Three subdevice entries: the first is usable although its name is null, the second lacks
    // colorRgbList, and the third is well formed.
    writeText(user("colorConfig.json"),
              R"({"colors":[{"id":1,"name":"a","rightBottomLightList":[],"rightLightList":[],"topLightList":[],)"
              R"("leftLightList":[],"leftBottomLightList":[],"subdeviceConfigFileModelList":[)"
              R"({"subdeviceId":"-1","nikeName":null,"colorRgbList":[{"r":1,"g":2,"b":3}]},)"
              R"({"subdeviceId":"-2","nikeName":"n"},)"
              R"({"subdeviceId":"-3","nikeName":"m","colorRgbList":[]}]}]})");
    const auto presets = stores.userColorPresetStore().loadPresets();
    ASSERT_EQ(presets.size(), 1u);
    // Reading the list stops at the second entry, so the valid third one is lost too, while the
    // first is kept and the preset itself still loads. The null name of the first becomes an empty
    // string.
    ASSERT_EQ(presets[0].subdeviceConfigFileModelList.size(), 1u);
    EXPECT_EQ(presets[0].subdeviceConfigFileModelList[0].subdeviceId, "-1");
    EXPECT_EQ(presets[0].subdeviceConfigFileModelList[0].nikeName, "");
}

// In contrast to a bad subdevice entry, a bad field in a record itself makes the operation throw.
// Saving a partly read list would erase the records that could not be read, so the file must stay
// exactly as it was.
TEST_F(RecordStoresTest, OneMalformedRecordFailsTheWholeListAndNothingIsSaved) {
    struct Case {
        const char* file;
        const char* text;
        std::function<void(ConfigStores&)> operation;
    };
    // Each text has one defect: an id given as a string, a colour without b, a missing speed, a
    // speed of 1.0 where an integer is expected, a key "B" among integers, a speedRate of 1 where
    // a floating-point number is expected, a numeric subdeviceId, and a flag given as "yes". The
    // two number cases show that integers and floating-point values are not interchangeable when
    // read.
    const Case cases[] = {
        {"colorConfig.json",
         R"({"colors":[{"id":"1","name":"a","rightBottomLightList":[],"rightLightList":[],"topLightList":[],"leftLightList":[],"leftBottomLightList":[]}]})",
         [](ConfigStores& s) { s.userColorPresetStore().upsertPreset(fixedPreset(3, "x")); }},
        {"colorConfig.json",
         R"({"colors":[{"id":1,"name":"a","rightBottomLightList":[{"r":1,"g":2}],"rightLightList":[],"topLightList":[],"leftLightList":[],"leftBottomLightList":[]}]})",
         [](ConfigStores& s) { s.userColorPresetStore().deletePreset(fixedPreset(1, "x")); }},
        {"musicConfig.json",
         R"({"musics":[{"id":1,"name":"a","colors":[],"colorTransform":"c","effectTransform":"e"}]})",
         [](ConfigStores& s) { s.userMusicConfigStore().upsertMusicMode(newMusicModel()); }},
        {"sceneConfig.json",
         R"({"scenes":[{"id":1,"name":"a","colors":[],"colorTransform":"c","effectTransform":"e","speed":1.0}]})",
         [](ConfigStores& s) { s.userSceneConfigStore().upsertSceneMode(newSceneModel()); }},
        {"gameKeyConfig.json",
         R"({"game":[{"id":1,"name":"g","gameKeyModelList":[{"keys":[65,"B"],"result":1,"isKeyboard":true,"KeyMouseEffect":{"colorRgbs":[],"colorTemplate":"c","effectTransform":"e","speed":5}}]}]})",
         [](ConfigStores& s) { s.userGameKeyConfigStore().upsertGame(newGameModel()); }},
        {"gamePreferencesConfig.json",
         R"({"gamePreferences":[{"exeName":"a","exeImgPath":"","isAutoGame":true,"speedRate":1,"gameModeId":0,"isMusicSync":false}]})",
         [](ConfigStores& s) { s.gamePreferencesStore().upsertGamePreference(preference("b")); }},
        {"subdeviceConfig.json", R"({"subdevice":[{"subdeviceId":5}]})",
         [](ConfigStores& s) { s.subdeviceConfigStore().upsertSubdevice({"-1", "n", {}}); }},
        {"nimraZavelUserConfig.json", R"({"NimraZavel":[{"id":"x","isReversal":"yes"}]})",
         [](ConfigStores& s) { s.lightBarUserConfigStore().upsert({"y", true, false}); }},
    };
    for (const auto& c : cases) {
        writeText(user(c.file), c.text);
        // Several cases share colorConfig.json, so each one needs stores that have not yet loaded
        // a list; otherwise the operation could work from memory and miss the new text.
        ConfigStores fresh(stores.folders());
        EXPECT_THROW(c.operation(fresh), ConfigParseError) << c.text;
        EXPECT_EQ(flushAndRead(user(c.file)), c.text) << c.file;
    }
}

// The auto-saved preset is looked up in the built-in store, so its presence depends on the asset
// folder and not on the user's file.
TEST_F(RecordStoresTest, AutoSavedPresetIsTheFirstBuiltInEntry) {
    EXPECT_FALSE(autoSavedColorPreset().has_value()) << "no built-in file";
    // An empty name makes asset() yield the folder itself, which has to exist before copy_file can
    // put a file in it.
    std::filesystem::create_directories(asset(""));
    std::filesystem::copy_file(std::filesystem::path(LUXA_SOURCE_DIR) / "assets/config/colorConfig.json",
                               asset("colorConfig.json"));
    // The fixture's stores were already asked while the file was absent, so a separate instance
    // does the reading after the copy.
    ConfigStores fresh(stores.folders());
    const auto preset = autoSavedColorPreset(fresh.defaultColorPresetStore());
    ASSERT_TRUE(preset.has_value());
    // Id 0 belongs to this entry, which is why newly drawn ids must not be 0.
    EXPECT_EQ(preset->id, 0);
    EXPECT_EQ(preset->name, "AutoSave");
    EXPECT_EQ(preset->topLightList.size(), 12u);
}

TEST_F(RecordStoresTest, NewIdsAreNeverZeroAndUniqueInTheirList) {
    int calls = 0;
    // The callback answers whether an id is taken. It says yes to everything but 42, so random
    // draws alone would be unlikely to finish, and the result shows that the search still reaches
    // the one free id.
    EXPECT_EQ(drawEntryId([&](int id) {
                  ++calls;
                  return id != 42;
              }),
              42)
        << "falls back to the only free id";
    std::vector<MusicModeEntry> entries(3);
    // Ids 1, 2 and 3 are taken. A result above 3 therefore rules out both zero and a duplicate
    // with a single comparison, and 200 draws give a stray value many chances to appear.
    for (int i = 0; i < 3; ++i) entries[i].id = i + 1;
    for (int i = 0; i < 200; ++i) {
        const auto entry = newMusicModel(entries);
        EXPECT_GT(entry.id, 3);
        EXPECT_LT(entry.id, kEntryIdBound);
    }
    const auto game = newGameModel();
    ASSERT_EQ(game.gameKeyModelList.size(), 1u);
    EXPECT_EQ(game.name, "Game");
    EXPECT_EQ(game.gameKeyModelList[0].keys, std::vector<int>{65});
    EXPECT_NE(game.gameKeyModelList[0].result, 0);
    EXPECT_EQ(game.gameKeyModelList[0].effect.colorRgbs.size(), 2u);
    // The existing bindings are passed in because result acts as the id of a binding: the new one
    // must differ from those already in the list.
    const auto binding = newGameKeyItem(game.gameKeyModelList);
    EXPECT_NE(binding.result, game.gameKeyModelList[0].result);
    const auto preset = stores.userColorPresetStore().newPreset();
    EXPECT_NE(preset.id, 0);
    EXPECT_EQ(preset.name, "color");
    EXPECT_EQ(preset.topLightList.size(), 1u);
}

TEST_F(RecordStoresTest, SubdeviceStoreNeverKeepsColours) {
    writeText(user("subdeviceConfig.json"),
              R"({"subdevice":[{"subdeviceId":"-1-2-3-4-5-6","nikeName":"Desk","colorRgbList":[{"r":1,"g":2,"b":3}]},)"
              R"({"subdeviceId":"-0-0-0-0-0-9"}]})");
    auto& store = stores.subdeviceConfigStore();
    // Looking up a subdevice does not load the file by itself. Callers need loadSubdevices first,
    // or a nickname that is on disk goes unfound.
    EXPECT_FALSE(store.findSubdevice("-1-2-3-4-5-6").has_value()) << "nothing before the list is loaded";
    const auto entries = store.loadSubdevices();
    ASSERT_EQ(entries.size(), 2u);
    // The file holds a colour for this entry, yet it is dropped on reading. The second entry has
    // no nikeName at all and gets an empty one instead of failing the list.
    EXPECT_TRUE(entries[0].colorRgbList.empty());
    EXPECT_EQ(entries[1].nikeName, "");
    EXPECT_EQ(store.findSubdevice("-1-2-3-4-5-6")->nikeName, "Desk");

    K5TSubdeviceModel known;
    // The six bytes become the key "-1-2-3-4-5-6", with a dash before each number, and that finds
    // the nickname "Desk". A subdevice without a matching record falls back to its product name.
    known.mac = {1, 2, 3, 4, 5, 6};
    K8RSubdeviceModel unknown;
    EXPECT_EQ(subdeviceNickname(known), "Desk");
    EXPECT_EQ(subdeviceNickname(unknown), "NIMRA K8R");

    // The colour 9, 9, 9 is handed in on purpose and must be missing from the saved text. The save
    // also rewrites the first entry, whose colour in the file turns into an empty list.
    store.upsertSubdevice({"-0-0-0-0-0-9", "Shelf", {{9, 9, 9}}});
    EXPECT_EQ(flushAndRead(user("subdeviceConfig.json")),
              R"({"subdevice":[{"subdeviceId":"-1-2-3-4-5-6","nikeName":"Desk","colorRgbList":[]},)"
              R"({"subdeviceId":"-0-0-0-0-0-9","nikeName":"Shelf","colorRgbList":[]}]})");
}

TEST_F(RecordStoresTest, UpsertPresetSubdeviceReplacesByIdInThePresetsOwnList) {
    auto& store = stores.userColorPresetStore();
    ColorPreset preset = fixedPreset(4, "p");
    // Each call changes the caller's preset and saves it as well. The third reuses the id "-1", so
    // it replaces the entry at index 0 and leaves "-2" where it was.
    store.upsertPresetSubdevice(preset, {"-1", "", {{1, 1, 1}}});
    store.upsertPresetSubdevice(preset, {"-2", "", {{2, 2, 2}}});
    store.upsertPresetSubdevice(preset, {"-1", "", {{3, 3, 3}}});
    ASSERT_EQ(preset.subdeviceConfigFileModelList.size(), 2u);
    EXPECT_EQ(preset.subdeviceConfigFileModelList[0].colorRgbList[0], (RgbColor{3, 3, 3}));
    const auto saved = parseColorPresets(Json::parse(flushAndRead(user("colorConfig.json")))["colors"]);
    // Three saves of the preset with id 4 leave one record in the file, since each later save
    // replaces the one before.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].subdeviceConfigFileModelList.size(), 2u);
}

// Fills every field that the expected file texts mention, so those texts do not depend on default
// values. It also serves scenes, through the base type they share with music entries.
MusicModeEntry fixedEntry(int id, const std::string& name) {
    MusicModeEntry entry;
    entry.id = id;
    entry.name = name;
    entry.colors = {{1, 2, 3}};
    entry.colorTransform = "GradientTransitionColorTemplate";
    entry.effectTransform = "BreatheMusicTemplate";
    entry.speed = 50;
    return entry;
}

TEST_F(RecordStoresTest, MusicAndSceneFileShape) {
    stores.userMusicConfigStore().upsertMusicMode(fixedEntry(8, "Mine"));
    EXPECT_EQ(flushAndRead(user("musicConfig.json")),
              R"({"musics":[{"id":8,"name":"Mine","colors":[{"r":1,"g":2,"b":3}],)"
              R"("colorTransform":"GradientTransitionColorTemplate","effectTransform":"BreatheMusicTemplate","speed":50}]})");
    SceneModeEntry scene;
    // Music and scene entries are separate types with ModeEntry as a common base. The cast assigns
    // just that base part, so the same sample values can be reused without a second helper.
    static_cast<ModeEntry&>(scene) = fixedEntry(9, "S");
    stores.userSceneConfigStore().upsertSceneMode(scene);
    EXPECT_EQ(flushAndRead(user("sceneConfig.json")),
              R"({"scenes":[{"id":9,"name":"S","colors":[{"r":1,"g":2,"b":3}],)"
              R"("colorTransform":"GradientTransitionColorTemplate","effectTransform":"BreatheMusicTemplate","speed":50}]})");
    // The scene is present and goes, leaving an empty array and not a missing key. The music list
    // holds id 8 alone, so deleting id 1 reports false.
    EXPECT_TRUE(stores.userSceneConfigStore().deleteSceneMode(scene));
    EXPECT_FALSE(stores.userMusicConfigStore().deleteMusicMode(fixedEntry(1, "x")));
    EXPECT_EQ(flushAndRead(user("sceneConfig.json")), R"({"scenes":[]})");
}

TEST_F(RecordStoresTest, GameFileShape) {
    GameModel game;
    game.id = 12;
    game.name = "Mine";
    GameKeyModel binding;
    // Key codes may be negative, and their order within a binding is kept through saving and
    // loading.
    binding.keys = {-10, 65};
    binding.result = 77;
    binding.isKeyboard = false;
    // The two template names in effect are left alone, so the expected text shows their default,
    // "DefaultTemplateName", being written out.
    binding.effect.colorRgbs = {{1, 2, 3}};
    binding.effect.speed = 30;
    game.gameKeyModelList = {binding};
    auto& store = stores.userGameKeyConfigStore();
    // Deleting from a list that does not hold the game reports false, and the upsert after it
    // still works on the same store.
    EXPECT_FALSE(store.deleteGame(game));
    store.upsertGame(game);
    EXPECT_EQ(flushAndRead(user("gameKeyConfig.json")),
              R"({"game":[{"id":12,"name":"Mine","gameKeyModelList":[{"keys":[-10,65],"result":77,"isKeyboard":false,)"
              R"("KeyMouseEffect":{"colorRgbs":[{"r":1,"g":2,"b":3}],"colorTemplate":"DefaultTemplateName",)"
              R"("effectTransform":"DefaultTemplateName","speed":30}}]}]})");
    const auto reloaded = ConfigStores(stores.folders()).userGameKeyConfigStore().loadGameModes();
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_EQ(reloaded[0].gameKeyModelList[0].keys, (std::vector<int>{-10, 65}));
}

TEST_F(RecordStoresTest, MergedListsTranslateOnlyTheBuiltInNames) {
    writeText(asset("musicConfig.json"),
              Json{{"musics", serializeModeEntries(std::vector{fixedEntry(1, "Party"), fixedEntry(2, "Rock"),
                                                               fixedEntry(3, "Unknown")})}}
                  .dump());
    ConfigStores fresh(stores.folders());
    // Returns the key itself when it has no translation, which is why "Unknown" comes through
    // unchanged.
    const TranslateFn translate = [](const std::string& key) {
        return key == "Party" ? std::string("Impreza") : key == "Rock" ? std::string("Rok") : key;
    };
    MergedModeList<MusicModeEntry> merged;
    // A leftover entry from an earlier load. The size of 3 after loading proves that the merge
    // replaces the contents and does not append to them.
    merged.entries = {fixedEntry(99, "stale")};
    auto list = loadMergedMusicModes(merged, translate, fresh);
    ASSERT_EQ(list.size(), 3u) << "no user entries: the built-in ones only";
    EXPECT_EQ(merged.builtInCount, 3);
    EXPECT_EQ(list[0].name, "Impreza");
    EXPECT_EQ(list[2].name, "Unknown");

    // This user entry has the same name as a built-in one that gets translated. It must stay
    // "Party", because a user's own text is not a translation key.
    fresh.userMusicConfigStore().upsertMusicMode(fixedEntry(10, "Party"));
    fresh.userMusicConfigStore().upsertMusicMode(fixedEntry(11, "Mine"));
    list = loadMergedMusicModes(merged, translate, fresh);
    ASSERT_EQ(list.size(), 5u);
    // builtInCount marks the border in the merged list: indices 0 to 2 are built in, and 3 and 4
    // are the user's in the order they were added. Adding user entries does not move it.
    EXPECT_EQ(merged.builtInCount, 3);
    EXPECT_EQ(list[3].name, "Party") << "user entries are never translated";
    EXPECT_EQ(merged.entries.size(), 5u);
    fresh.flush();
    EXPECT_EQ(Json::parse(readText(asset("musicConfig.json")))["musics"][0]["name"], "Party")
        << "translations are never written back";

    MergedModeList<SceneModeEntry> scenes;
    // Neither folder offers any scenes, and that gives an empty list with a count of zero, not an
    // error.
    EXPECT_TRUE(loadMergedSceneModes(scenes, translate, fresh).empty());
    EXPECT_EQ(scenes.builtInCount, 0);
}

TEST_F(RecordStoresTest, GamePreferencesAreKeyedByExecutableName) {
    auto& store = stores.gamePreferencesStore();
    GamePreference first{"game", "", true, 0.65, 3, false};
    store.upsertGamePreference(preference("other"));
    // The second upsert of "game" replaces its record at index 1 with the new speed rate, so the
    // file shows two records and "other" stays first.
    store.upsertGamePreference(first);
    first.speedRate = 0.95;
    store.upsertGamePreference(first);
    EXPECT_EQ(flushAndRead(user("gamePreferencesConfig.json")),
              R"({"gamePreferences":[{"exeName":"other","exeImgPath":"","isAutoGame":false,"speedRate":0.65,"gameModeId":0,"isMusicSync":false},)"
              R"({"exeName":"game","exeImgPath":"","isAutoGame":true,"speedRate":0.95,"gameModeId":3,"isMusicSync":false}]})");
    EXPECT_TRUE(store.deleteGamePreference(preference("other")));
    EXPECT_FALSE(store.deleteGamePreference(preference("Game"))) << "names match case-sensitively";
    // The deletion is still to be written at this point, and the second ConfigStores below sees
    // nothing but the file.
    stores.flush();
    const auto reloaded = ConfigStores(stores.folders()).gamePreferencesStore().parseGamePreferences();
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_DOUBLE_EQ(reloaded[0].speedRate, 0.95);
}

TEST_F(RecordStoresTest, LightBarRecordsLoadWithTheStoreAndDefaultMissingFlags) {
    writeText(user("nimraZavelUserConfig.json"), R"({"NimraZavel":[{"id":"9-COM3-NIMRA Zavel","isLeftRightReversal":true}]})");
    auto& store = stores.lightBarUserConfigStore();
    // No load call is needed before find here, unlike in the subdevice store. A flag missing from
    // the file reads as false, and the next save writes it out.
    const auto found = store.find("9-COM3-NIMRA Zavel");
    ASSERT_TRUE(found.has_value()) << "filled as soon as the store loads";
    EXPECT_FALSE(found->isReversal);
    EXPECT_TRUE(found->isLeftRightReversal);
    EXPECT_FALSE(store.find("9-COM4-NIMRA Zavel").has_value());
    EXPECT_EQ(store.records().size(), 1u);
    store.upsert({"9-COM4-NIMRA Zavel", true, false});
    EXPECT_EQ(flushAndRead(user("nimraZavelUserConfig.json")),
              R"({"NimraZavel":[{"id":"9-COM3-NIMRA Zavel","isReversal":false,"isLeftRightReversal":true},)"
              R"({"id":"9-COM4-NIMRA Zavel","isReversal":true,"isLeftRightReversal":false}]})");
    EXPECT_TRUE(stores.lightBarConfigService().showMountingTip);

    // An id that is a number cannot be read. Reading through records() then yields an empty list
    // and one reported error, whereas the upsert on a bad file of this kind, tried earlier,
    // throws.
    writeText(user("nimraZavelUserConfig.json"), R"({"NimraZavel":[{"id":7}]})");
    ConfigStores broken(stores.folders());
    EXPECT_TRUE(broken.lightBarUserConfigStore().records().empty());
    EXPECT_EQ(errors.count(), 1u) << "the failed parse after the load is reported";
}

TEST_F(RecordStoresTest, TheShippedBuiltInFilesParse) {
    const auto shipped = std::filesystem::path(LUXA_SOURCE_DIR) / "assets" / "config";
    // The asset folder is the real one in the source tree, but the user folder is still the
    // temporary one, so user files created along the way stay out of the source tree.
    ConfigStores builtIn(ConfigFolders{dir / "user", shipped});
    const auto music = builtIn.defaultMusicConfigStore().parseRecords();
    const auto scenes = builtIn.defaultSceneConfigStore().parseRecords();
    const auto games = builtIn.defaultGameKeyConfigStore().parseRecords();
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(scenes.empty());
    ASSERT_GE(games.size(), 2u);
    EXPECT_EQ(music[0].name, "Party");
    EXPECT_EQ(games[0].name, "MOBA");
    EXPECT_EQ(games[1].name, "FPS");
    EXPECT_EQ(builtIn.defaultColorPresetStore().loadPresets().at(0).name, "AutoSave");
    const auto userGame = builtIn.newUserGame();
    // A new user game avoids the ids of the built-in games as well, so that an id is unambiguous
    // once both lists are shown together.
    for (const auto& game : games) EXPECT_NE(userGame.id, game.id);
    EXPECT_EQ(errors.count(), 0u);
}

TEST_F(RecordStoresTest, EachThreadHasItsOwnStoresAndWritesOfOneFileNeverMix) {
    // Copied before the threads start, so that the workers share a plain value and not the stores
    // of this thread.
    const ConfigFolders folders = stores.folders();
    auto work = [&folders](const std::string& exe) {
        // Called inside the worker, since the reset applies to the calling thread. The upserts
        // that follow use that thread's own list in memory, and the two workers meet only at the
        // file.
        auto& own = ConfigStores::resetForThisThread(folders);
        for (int i = 0; i < 50; ++i) {
            // i % 5 gives five names per thread, so 50 upserts are 5 additions and 45 replacements
            // and produce many overlapping saves of one file.
            own.gamePreferencesStore().upsertGamePreference(preference(exe + std::to_string(i % 5)));
        }
    };
    std::thread a(work, "a");
    std::thread b(work, "b");
    a.join();
    b.join();
    // The file is one thread's whole list: it parses, names no record twice and
    // holds all five records of the thread that wrote last (plus whatever of the
    // other thread's it had loaded at its start).
    const Json file = Json::parse(flushAndRead(user("gamePreferencesConfig.json")));
    const auto records = parseGamePreferenceList(file["gamePreferences"]);
    std::set<std::string> names;
    for (const auto& record : records) names.insert(record.exeName);
    EXPECT_EQ(names.size(), records.size());
    auto holdsAllOf = [&names](const std::string& exe) {
        for (int i = 0; i < 5; ++i) {
            if (!names.contains(exe + std::to_string(i))) return false;
        }
        return true;
    };
    // Which thread writes last is up to the scheduler, so either full set is accepted. A file
    // mixed from both writes could fail to parse or lack names from each set.
    EXPECT_TRUE(holdsAllOf("a") || holdsAllOf("b"));
    EXPECT_EQ(errors.count(), 0u);
}

}  // namespace
}  // namespace luxa::model
