/*
 * Checks typed settings kept in one JSON file: their defaults, the order and form in which they
 * are written, and what happens to stored values that cannot be used. Each test writes a config
 * text, builds a store on it and a service on the store, then reads through the getters. Setters
 * change the store at once, but the file has to be flushed before it is read back. Range checks
 * belong to reading: a bad value gives a fallback and an error report, so the number of reports is
 * tested as closely as the value.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ModelTestUtil.h"
#include "TempDir.h"
#include "model/PreferencesService.h"
#include "model/store/FileWriter.h"

namespace luxa::model {
namespace {

using test::CapturedErrors;
using test::readText;
using test::writeText;

class PreferencesTest : public ::testing::Test {
protected:
    // Runs before the members go, so a write still queued finds its folder and its errors are
    // still captured.
    ~PreferencesTest() override { FileWriter::shared().flush(); }

    // Replaces the file and the service, so a reference from an earlier call to open() or reopen()
    // dangles afterwards. Loops therefore take a new reference on each round.
    PreferencesService& open(const std::string& text) {
        writeText(path(), text);
        return reopen();
    }
    PreferencesService& reopen() {
        // The service refers to the store, so it has to go before the store is replaced. This
        // function does not flush: a test that has saved something calls flush() first, or the new
        // store could read an old file.
        service_.reset();
        store_ = std::make_unique<PreferencesStore>(path());
        service_ = std::make_unique<PreferencesService>(*store_);
        return *service_;
    }
    // The "config" folder does not exist at first. open() creates it through writeText, while a
    // test that skips open() starts with neither folder nor file.
    std::filesystem::path path() const { return dir / "config" / "config.json"; }

    luxa::test::TempDir dir;
    CapturedErrors errors;
    // Members are destroyed in reverse order of declaration, so the store must stand above the
    // service that refers to it.
    std::unique_ptr<PreferencesStore> store_;
    std::unique_ptr<PreferencesService> service_;
};

TEST_F(PreferencesTest, EmptyConfigGivesEveryDefault) {
    auto& p = open("");
    EXPECT_EQ(p.getStartModeIndex(), 0);
    EXPECT_EQ(p.getSyncLightRate(), 100);
    EXPECT_DOUBLE_EQ(p.getSyncSpeed(), 0.65);
    EXPECT_FALSE(p.getIsSyncMusic());
    EXPECT_EQ(p.getMovieScreenIndex(), 0);
    EXPECT_FALSE(p.getIsGameInitTip());
    EXPECT_DOUBLE_EQ(p.getGameSyncSpeed(), 0.65);
    EXPECT_FALSE(p.getIsGameSyncMusic());
    EXPECT_EQ(p.getGameId(), 0);
    // The argument is the number of entries on offer, not an index: valid indices run from 0 to
    // one below it.
    EXPECT_EQ(p.getSceneIndex(3), 0);
    EXPECT_DOUBLE_EQ(p.getWhiteValueKey(), 100.0);
    EXPECT_EQ(p.getCoolWarmIndexKey(), 0);
    EXPECT_EQ(p.getMusicIndexKey(3), 0);
    EXPECT_EQ(p.getLanguageKey(), 0);
    EXPECT_TRUE(p.getIsSysTray());
    EXPECT_TRUE(p.getSysTrayHandleOption());
    EXPECT_FALSE(p.getIsSystemStartKey());
    EXPECT_FALSE(p.getIsStartAppSyncKey());
    EXPECT_FALSE(p.getIsStartAppLightKey());
    EXPECT_FALSE(p.getIsCloseAppToOffLightKey());
    EXPECT_FALSE(p.isGiveLightToGameMode());
    EXPECT_FALSE(p.isGiveLightToVideoMode());
    // Checked after the getters ran: a default is returned but not put into the map, so a key
    // nobody saved stays absent.
    EXPECT_FALSE(p.getPreference("modeIndex").has_value());
    EXPECT_EQ(errors.count(), 0u);
}

TEST_F(PreferencesTest, EverySetterStoresItsKeyAndTheGetterSeesItAtOnce) {
    auto& p = open("");
    // The order of these calls matters, as each new key is appended and the file is compared with
    // the same order below.
    p.saveModeIndex(3);
    p.saveSyncLightRate(40);
    p.saveSyncSpeed(0.95);
    p.saveIsSyncMusic(true);
    p.saveMovieScreenIndex(2);
    p.clearGameInitTip();
    p.saveGameSyncSpeed(0.1);
    p.saveIsGameSyncMusic(true);
    p.saveGameId(77);
    p.saveSceneIndex(4);
    p.saveWhiteValueKey(0.5);
    p.saveCoolWarmIndexKey(2);
    p.saveMusicIndex(5);
    p.saveLanguageKey(1);
    p.saveIsSysTray(false);
    p.setSysTrayHandleOption(false);
    p.saveIsSystemStartKey(true);
    // This has to be false for the start mode to follow modeIndex. With true, getStartModeIndex()
    // would give 0 and not the 3 saved above.
    p.saveIsStartAppSyncKey(false);
    p.saveIsStartAppLightKey(true);
    p.saveIsCloseAppToOffLightKey(true);
    p.saveIsGiveLightToGameModeKey(true);
    p.saveIsGiveLightToVideoModeKey(true);

    EXPECT_EQ(p.getStartModeIndex(), 3);
    EXPECT_EQ(p.getSyncLightRate(), 40);
    EXPECT_DOUBLE_EQ(p.getSyncSpeed(), 0.95);
    EXPECT_EQ(p.getGameId(), 77);
    EXPECT_FALSE(p.getIsSysTray());
    EXPECT_TRUE(p.isGiveLightToVideoMode());

    store_->flush();
    // Every key in the order the setters added them; reals keep their point.
    Json expected = Json::object();
    const char* order[] = {"modeIndex",        "syncLightRate",       "syncSpeed",
                           "isSyncMusic",      "movieScreenIndex",    "isGameInitTip",
                           "gameSyncSpeed",    "isGameSyncMusic",     "gameId",
                           "sceneIndex",       "whiteValueKey",       "coolWarmIndexKey",
                           "musicIndexKey",    "languageKey",         "isSysTray",
                           "sysTrayHandleOption", "isSystemStartKey", "isStartAppSyncKey",
                           "isStartAppLightKey", "isCloseAppToOffLightKey", "isGiveLightToGameModeKey",
                           "isGiveLightToVideoModeKey"};
    std::vector<std::string> written;
    // The file is parsed into the order-keeping Json type, so iterating gives the keys as they
    // stand in the text.
    const Json file = Json::parse(readText(path()));
    for (const auto& [key, value] : file.items()) written.push_back(key);
    EXPECT_EQ(written, std::vector<std::string>(std::begin(order), std::end(order)));
    // The sizes are compared as well as the entries, because the loop below walks just the written
    // keys and would not notice an extra one in keys().
    EXPECT_EQ(written.size(), PreferencesService::keys().size());
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], PreferencesService::keys()[i]);
    EXPECT_NE(readText(path()).find("\"whiteValueKey\":0.5,"), std::string::npos);

    auto& reread = reopen();
    // With 6 entries on offer the stored 5 is the last valid index. With 5 it would be out of
    // range and read as 0.
    EXPECT_EQ(reread.getMusicIndexKey(6), 5);
    EXPECT_DOUBLE_EQ(reread.getGameSyncSpeed(), 0.1);
    EXPECT_EQ(errors.count(), 0u);
}

TEST_F(PreferencesTest, AMissingFileIsWrittenByTheFirstSetter) {
    service_.reset();
    // The store is built by hand because open() would write the file first. Building the store and
    // the service must leave the disk untouched; the file appears with the first save.
    store_ = std::make_unique<PreferencesStore>(path());
    PreferencesService p(*store_);
    EXPECT_FALSE(std::filesystem::exists(path()));
    // 50.0 is not a speed the getter accepts, yet the setter stores it as given, since values are
    // checked when they are read.
    p.saveSyncSpeed(50.0);
    store_->flush();
    EXPECT_EQ(readText(path()), "{\"syncSpeed\":50.0}");
}

TEST_F(PreferencesTest, ASetterKeepsThePlaceOfAnExistingKeyAndAppendsANewOne) {
    auto& p = open("{\"isSysTray\":true,\"gameId\":3}");
    // Changing a value must not move its key to the end, so isSysTray stays first and just
    // sceneIndex is appended.
    p.saveIsSysTray(false);
    p.saveSceneIndex(2);
    store_->flush();
    EXPECT_EQ(readText(path()), "{\"isSysTray\":false,\"gameId\":3,\"sceneIndex\":2}");
}

TEST_F(PreferencesTest, AWholeNumberUnderARealKeyReadsAsThatReal) {
    // The leniency goes one way: a whole number is accepted where a real is expected, but a real
    // under a whole-number key is refused, even 1.0.
    auto& p = open("{\"whiteValueKey\":1}");
    EXPECT_DOUBLE_EQ(p.getWhiteValueKey(), 1.0);
    EXPECT_EQ(errors.count(), 0u);
    p.saveSyncSpeed(50.0);
    store_->flush();
    EXPECT_NE(readText(path()).find("\"syncSpeed\":50.0"), std::string::npos);
}

TEST_F(PreferencesTest, AnyOtherWrongTypeGivesTheDefaultAndIsLogged) {
    // A null counts as a wrong type and not as a missing key, so it is reported. 99999999999 is a
    // whole number, but it is above the int limit of 2147483647 and must not wrap round to some
    // other index.
    auto& p = open(
        "{\"syncLightRate\":\"x\",\"isSysTray\":1,\"gameId\":1.5,\"syncSpeed\":\"fast\","
        "\"isStartAppSyncKey\":null,\"sceneIndex\":99999999999,\"modeIndex\":[2]}");
    struct Case {
        const char* what;
        bool ok;
    };
    // The getters run while this table is built, once for each key, so the number of reports must
    // equal the number of rows.
    const Case cases[] = {
        {"syncLightRate", p.getSyncLightRate() == 100},
        {"isSysTray", p.getIsSysTray() == true},
        {"gameId", p.getGameId() == 0},
        {"syncSpeed", p.getSyncSpeed() == 0.65},
        {"isStartAppSyncKey", p.getIsStartAppSyncKey() == false},
        {"sceneIndex out of int range", p.getSceneIndex(5) == 0},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.ok) << c.what;
    EXPECT_EQ(errors.count(), std::size(cases));
    for (const auto& report : errors.reports()) EXPECT_FALSE(report.stack.empty());
    // Read after the count above, so its own report does not disturb it. The null under
    // isStartAppSyncKey reads as false, which is why the start mode goes on to look at modeIndex.
    EXPECT_EQ(p.getStartModeIndex(), 0) << "a list under modeIndex";
}

// A speed the panels do not offer would turn the sync mode dark (a factor
// above 1 or below 0) or leave the panel without a choice.
TEST_F(PreferencesTest, AStoredSpeedThatIsNotOfferedReadsAsTheDefaultAndIsReportedOnce) {
    // The speeds on offer are single values and not a range: 0.5 and 1 lie between 0 and 1 and are
    // still refused.
    const std::pair<const char*, double> cases[] = {
        {"5.0", 0.65}, {"1e308", 0.65}, {"-1.0", 0.65}, {"0.5", 0.65}, {"1", 0.65},
        {"\"fast\"", 0.65}, {"0.95", 0.95}, {"0.1", 0.1}, {"0.65", 0.65},
    };
    for (const auto& [stored, expected] : cases) {
        auto& p = open(std::string("{\"syncSpeed\":") + stored + ",\"gameSyncSpeed\":" + stored + "}");
        const auto before = errors.count();
        // Settings may be read again and again, so repeated reads of the same bad value must not
        // repeat the report.
        for (int read = 0; read < 3; ++read) {
            EXPECT_DOUBLE_EQ(p.getSyncSpeed(), expected) << stored;
            EXPECT_DOUBLE_EQ(p.getGameSyncSpeed(), expected) << stored;
        }
        // An expected 0.65 can mean either a stored 0.65 or the default, so the stored text
        // decides. For "0.5" this is false and two reports are due, one for each key; for "0.65"
        // it is true and none is due.
        const bool offered = expected != 0.65 || std::string(stored) == "0.65";
        EXPECT_EQ(errors.count() - before, offered ? 0u : 2u) << stored << ": once for each key";
    }
}

// Every stored number the pages and the engine read, against what the pages
// offer: a value outside reads as the key's default and is reported once; the
// edges of what is offered read as they stand, silently.
TEST_F(PreferencesTest, AStoredNumberThePagesDoNotOfferReadsAsTheDefaultAndIsReportedOnce) {
    // Every getter is wrapped to return double, so whole numbers and reals share one table. The
    // conversion is exact for an int.
    struct Case {
        const char* key;
        const char* stored;
        double expected;
        std::function<double(const PreferencesService&)> read;
    };
    const auto mode = [](const PreferencesService& p) { return p.getStartModeIndex(); };
    const auto rate = [](const PreferencesService& p) { return p.getSyncLightRate(); };
    const auto movie = [](const PreferencesService& p) { return p.getMovieScreenIndex(); };
    const auto game = [](const PreferencesService& p) { return p.getGameId(); };
    // With 4 entries on offer, index 3 is the last valid one and 4 the first refused. The music
    // getter below is tested the same way.
    const auto scene = [](const PreferencesService& p) { return p.getSceneIndex(4); };
    const auto white = [](const PreferencesService& p) { return p.getWhiteValueKey(); };
    const auto tone = [](const PreferencesService& p) { return p.getCoolWarmIndexKey(); };
    const auto music = [](const PreferencesService& p) { return p.getMusicIndexKey(4); };
    const auto language = [](const PreferencesService& p) { return p.getLanguageKey(); };
    // Most rows sit just outside an edge: 9 and 101 around the rates 10 to 100, 9999999 just above
    // the highest game id. whiteValueKey accepts 0.1 to 1.0 and also 100.0, so 1.5 falls in the
    // gap between them. languageKey falls back to -1 and not to 0.
    const Case outside[] = {
        {"modeIndex", "8", 0, mode},           {"modeIndex", "-1", 0, mode},
        {"syncLightRate", "9", 100, rate},     {"syncLightRate", "101", 100, rate},
        {"syncLightRate", "-5", 100, rate},    {"movieScreenIndex", "3", 0, movie},
        {"movieScreenIndex", "-1", 0, movie},  {"gameId", "-7", 0, game},
        {"gameId", "9999999", 0, game},        {"sceneIndex", "99", 0, scene},
        {"sceneIndex", "4", 0, scene},         {"sceneIndex", "-1", 0, scene},
        {"whiteValueKey", "1e308", 100.0, white}, {"whiteValueKey", "-5.0", 100.0, white},
        {"whiteValueKey", "0.05", 100.0, white},  {"whiteValueKey", "1.5", 100.0, white},
        {"coolWarmIndexKey", "3", 0, tone},    {"coolWarmIndexKey", "-2", 0, tone},
        {"musicIndexKey", "4", 0, music},      {"musicIndexKey", "2147483647", 0, music},
        {"languageKey", "2", -1, language},    {"languageKey", "-2", -1, language},
    };
    for (const auto& c : outside) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        auto& p = open(std::string("{\"") + c.key + "\":" + c.stored + "}");
        const auto before = errors.count();
        for (int read = 0; read < 3; ++read) EXPECT_DOUBLE_EQ(c.read(p), c.expected);
        ASSERT_EQ(errors.count() - before, 1u);
        // The report has to name the key, or the log would not tell which setting was bad.
        EXPECT_NE(errors.reports().back().error.find(c.key), std::string::npos);
    }
    const Case offered[] = {
        {"modeIndex", "7", 7, mode},           {"syncLightRate", "10", 10, rate},
        {"syncLightRate", "100", 100, rate},   {"movieScreenIndex", "2", 2, movie},
        {"gameId", "9999998", 9999998, game},  {"sceneIndex", "3", 3, scene},
        {"whiteValueKey", "0.1", 0.1, white},  {"whiteValueKey", "1.0", 1.0, white},
        {"whiteValueKey", "100.0", 100.0, white}, {"coolWarmIndexKey", "2", 2, tone},
        {"musicIndexKey", "0", 0, music},      {"languageKey", "1", 1, language},
        {"languageKey", "-1", -1, language},
    };
    // One count taken before the whole loop is enough here, as no accepted value may add a report.
    const auto before = errors.count();
    for (const auto& c : offered) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        // The service is read within the same expression that opens it, before the next round
        // replaces it.
        EXPECT_DOUBLE_EQ(c.read(open(std::string("{\"") + c.key + "\":" + c.stored + "}")), c.expected);
    }
    EXPECT_EQ(errors.count(), before);
}

// An unusable language reads as -1, whereas a missing key reads as 0, so the two cases can be told
// apart. A stored -1 is itself accepted. 1.0 fails because it is a real under a whole-number key.
TEST_F(PreferencesTest, AnUnreadableLanguageKeyGivesMinusOne) {
    EXPECT_EQ(open("{\"languageKey\":\"pl\"}").getLanguageKey(), -1);
    EXPECT_EQ(open("{\"languageKey\":1.0}").getLanguageKey(), -1);
    EXPECT_EQ(open("{\"languageKey\":-1}").getLanguageKey(), -1);
    EXPECT_EQ(open("{\"languageKey\":1}").getLanguageKey(), 1);
}

TEST_F(PreferencesTest, ModeIndexOfAndTheStartMode) {
    // isStartAppSyncKey overrules modeIndex, so the start mode is 0 although 4 is stored.
    auto& p = open("{\"isStartAppSyncKey\":true,\"modeIndex\":4}");
    EXPECT_EQ(p.getStartModeIndex(), 0);
    const std::pair<const char*, int> modes[] = {
        {"SYNC", 0}, {"MOVIE", 1}, {"GAME", 2}, {"WHITE", 3}, {"COLOR", 4}, {"SCENE", 5},
        {"MUSIC", 6}, {"SPECIAL_DEVICE_SCENE", 7}, {"NULL", 0}, {"sync", 0}, {"", 0},
    };
    // The match is case-sensitive, so "sync" is an unknown key. Here the fallback and SYNC are
    // both 0; the second config below, with start mode 4, shows that an unknown key does not
    // simply give 0.
    for (const auto& [key, index] : modes) EXPECT_EQ(p.modeIndexOf(key), index) << key;

    auto& q = open("{\"isStartAppSyncKey\":false,\"modeIndex\":4}");
    EXPECT_EQ(q.modeIndexOf("sync"), 4) << "unknown keys fall back to the start mode";
    EXPECT_EQ(q.modeIndexOf("MUSIC"), 6);
}

TEST_F(PreferencesTest, TheShippedConfigHoldsAllKeysInOrderWithTheirTypes) {
    const auto shipped = std::filesystem::path(LUXA_SOURCE_DIR) / "assets" / "config" / "config.json";
    // The text is copied into the temporary folder, so the file in the source tree is read but
    // never opened by a store.
    auto& p = open(readText(shipped));
    std::vector<std::string> keys;
    for (const auto& [key, value] : store_->json().items()) keys.push_back(key);
    // Stops the test on a wrong count, before the loop uses the same index on both lists.
    ASSERT_EQ(keys.size(), 22u);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], PreferencesService::keys()[i]);
    // A whole number would read correctly here too, so the kind is checked on the raw Json value
    // and not through the getter.
    EXPECT_TRUE(store_->json()["syncSpeed"].is_number_float());
    EXPECT_TRUE(store_->json()["whiteValueKey"].is_number_float());
    // The results are dropped on purpose: each read would report a value of the wrong type or out
    // of range, and the count below must stay 0.
    p.getSyncLightRate();
    p.getSyncSpeed();
    p.getGameSyncSpeed();
    p.getWhiteValueKey();
    p.getLanguageKey();
    p.getIsSysTray();
    p.getStartModeIndex();
    EXPECT_EQ(errors.count(), 0u);
}

}  // namespace
}  // namespace luxa::model
