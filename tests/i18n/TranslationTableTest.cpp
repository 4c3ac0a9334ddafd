/*
 * Guards the embedded translation data and the parser that loads it. The first group of tests
 * reads the shared TranslationTable::instance() and holds it against the lists below: same keys in
 * the same order, no leftover placeholders, language names in one format, each Chinese table in
 * its own script. The second group builds small tables with fromSources to check key order and the
 * refusal of bad input. A new interface key has to be added to kKeys at the position it has in the
 * tables, or the comparisons fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model/i18n/TranslationTable.h"

namespace luxa::model {
namespace {

// Every key of the user interface, in table order. Each language with texts of its own
// must hold exactly these.
const std::vector<std::string> kKeys{
    "power", "syncMode", "whiteMode", "colorMode", "sceneMode", "musicMode", "gameMode",
    "movieMode", "setting", "general", "gamePreference", "versionUpdate", "feedBack",
    "aboutTervo", "fullScreen", "multiSegment", "multiGrid", "allSelect", "diySelect", "hue",
    "sat", "lightness", "SymmetryColorTemplate", "AllOneStaticColorTemplate",
    "AllOneDynamicColorTemplate", "AllOneStaticColorFlowTemplate",
    "TwoSideDynamicColorTemplate", "GradientTransitionColorTemplate",
    "RandomDynamicIndexColorTemplate", "RollingBallColorTemplate",
    "AllOneDynamicColorFlowTemplate", "EmptyMusicTemplate", "TwoSidesUpAudioTemplate",
    "CenterToTwoSidesAudioTemplate", "EnterTheCornerMusicTemplate", "BreatheMusicTemplate",
    "SilentLightOffMusicTemplate", "SilentFirstColorMusicTemplate", "EmptySceneTemplate",
    "MarqueeSceneTemplate", "BreatheLightSceneTemplate", "NorthStarSceneTemplate",
    "TwoSidesUpTemplate", "EmptyGameTemplate", "BreatheLightKeyTemplate",
    "TwoSideCenterExtendKeyTemplate", "OneLoopLightKeyTemplate", "TwoLoopLightKeyTemplate",
    "StartFlashKeyMouseTemplate", "AscendSegmentKeyMouseTemplate", "SelectProductPage",
    "HomePage", "SettingHomePage", "followSystemLanguage", "en", "zh_Hans", "zh_Hant",
    "cancel", "musicName", "sceneName", "gameName", "color", "save", "keyboardTrigger",
    "mouseTrigger", "language", "selectLanguage", "backgroundLighting", "addGame", "audio",
    "version", "versionCheck", "loading", "Party", "Scrolling", "Dazzling", "Colorful",
    "Slowly Flash", "Pop", "Rock", "Folk", "Electronic", "Jazz", "Absolute Music", "MOBA",
    "FPS", "natural", "areaSetting", "area", "scan", "goToSetting", "special", "es", "fr",
    "pl", "pt", "de", "ru", "newColorName", "newColorNameHintText", "sure", "linkage",
    "lightDevice", "exit", "extDialog", "minimizeTray", "exitApplication", "showApplication",
    "checkVersion", "updateVersion", "noUpdate", "downloadInstaller", "installerComplete",
    "installer", "noInstall", "install", "mustInstallTip", "usbOccupy", "syncBtnText1",
    "syncBtnText2", "syncSpeed_0", "syncSpeed_1", "syncSpeed_2", "colorChange", "sceneChange",
    "gameChange", "musicChange", "appBehavior", "systemStartAppBlueText",
    "systemStartAppWhiteText", "lightSyncsBlueText", "lightSyncsWhiteText",
    "lightOnAppBlueText", "lightOnAppWhiteText", "lightOffAppBlueText", "lightOffAppWhiteText",
    "trayBlueText", "trayWhiteText", "backgroundLightingText", "backgroundLightingGame",
    "backgroundLightingVideo", "resetDefault", "gamePreferenceText", "autoOn1", "autoOn2",
    "chooseActiveApp", "chooseFileExe", "tervoApp", "alreadyUpdate", "newVersionUpdate",
    "aboutTervoText", "aboutTervoText_mac", "gameQuestion", "gameQuestionText",
    "gameAnswerText", "gameAnswerText2", "gameResolventText1", "gameResolventText2",
    "gameResolventText3", "gameRestApp", "windowsSystemPermissionsTip",
    "windowsSystemPermissionsText1", "windowsSystemPermissionsText2_1",
    "windowsSystemPermissionsText2_1_2", "windowsSystemPermissionsText2_2",
    "windowsSystemPermissionsText2_3", "Keyboard", "coolLight", "warmLight",
    "musicTipReInstallTip", "musicTipReInstallText", "musicTipScriptTip", "musicTipScriptText",
    "macAppNapQuestionText", "macAppNapAnswerText", "macAppNapAnswerText2",
    "macAppNapResolventText1", "macAppNapResolventText2", "macAppNapSure1", "macAppNapSure2",
    "macAppNapTip", "loadingBackground", "subDevices", "findSubDevicesNumber", "newSubDevices",
    "unbind", "editSubDeviceNameTitle", "editSubDeviceNameHintText", "areaSettingTip",
    "unFindSubDevicesNumber", "wirelessZeroTip", "wirelessFailSetting", "limitNumTip",
    "successResetDefault", "nimraZavelTip_1", "nimraZavelTip", "nimra_bar_reversal_btn",
    "nimra_bar_order_btn", "nimra_zavel_left_right_reversal_tip_1",
    "nimra_zavel_left_right_reversal_tip_2", "key_max_text", "game_model_error_tip",
    "game_model_error_key_empty", "game_model_error_key_same", "game_model_error_list_empty",
    "game_model_error_reset", "checkFailed", "installerVerifyFailed", "installerStartFailed",
    "elevatedRestartUnavailable", "systemStartFailed", "addGameFailed", "game_model_error_save",
    "effect_mode_error_tip", "effect_mode_error_save", "actionFailed", "fileNotSaved", "fileUnreadable",
    "musicNoSoundServer", "fileDamaged",
};

// The languages that carry texts of their own.
const std::vector<std::string> kLanguagesWithTexts{"zh_Hans", "en", "pl", "zh_Hant"};

// Keys whose English text is, by design, the key itself: names of built-in music,
// scene and game entries that are already English.
const std::vector<std::string> kEnglishNamesAsKeys{
    "Party", "Scrolling", "Dazzling", "Colorful", "Slowly Flash", "Pop", "Rock",
    "Folk", "Electronic", "Jazz", "Absolute Music", "MOBA", "FPS"};

// Keys whose text names a language: "<name in the current language>  (<own name>)".
const std::vector<std::pair<std::string, std::string>> kLanguageNames{
    {"en", "English"}, {"zh_Hans", "简体中文"}, {"zh_Hant", "繁體中文"},
    {"es", "español"}, {"fr", "Français"},     {"pl", "Polski"},
    {"pt", "Português"}, {"de", "Deutsch"},    {"ru", "Русский"}};

// Compares through string_view, exactly and by case, so "party" would not count as "Party".
bool contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Throws on a missing table instead of handing out null, so the calling test fails with the tag's
// name rather than by a bad read. The reference points into the shared instance, not to a copy,
// which lets a test compare addresses to see whether two tags share one map.
const TranslationMap& texts(std::string_view tag) {
    const TranslationMap* map = TranslationTable::instance().find(tag);
    if (map == nullptr) throw std::runtime_error("no table " + std::string(tag));
    return *map;
}

// The order is part of the check, and so is the full set: the four languages with texts of their
// own, plus es, fr, pt, de and ru, which share a map.
TEST(TranslationTable, HoldsTheNineTagsInTableOrder) {
    EXPECT_EQ(TranslationTable::instance().tags(),
              (std::vector<std::string>{"zh_Hans", "en", "es", "fr", "pl", "pt", "de", "ru",
                                        "zh_Hant"}));
}

TEST(TranslationTable, EveryLanguageWithTextsHoldsTheSameKeysInTableOrder) {
    // Adding or removing a key means changing this number together with kKeys and the tables. It
    // catches an accidental edit of the list, which a comparison with equally edited tables would
    // let through.
    ASSERT_EQ(kKeys.size(), 220u);
    for (const std::string& tag : kLanguagesWithTexts) {
        SCOPED_TRACE(tag);
        // Compares two ordered lists, so a key that is present but moved fails as well.
        EXPECT_EQ(texts(tag).keys(), kKeys);
    }
}

TEST(TranslationTable, NoTextIsBlankOrLeftAsItsKey) {
    for (const std::string& tag : kLanguagesWithTexts) {
        for (const std::string& key : kKeys) {
            SCOPED_TRACE(tag + " / " + key);
            const auto text = texts(tag).find(key);
            // Ends the test here, because the lines below dereference the text.
            ASSERT_TRUE(text.has_value());
            // An empty text fails too, since find_first_not_of gives npos when there is nothing to
            // find.
            EXPECT_NE(text->find_first_not_of(" \n"), std::string_view::npos);
            // Works in both directions. In English a listed name must equal its key, so
            // translating "Party" otherwise means taking it off the list; an unlisted key must
            // differ, which catches a text left as a placeholder. The other languages get no
            // exception, so even "MOBA" and "FPS" need a text unlike the key there.
            if (tag == "en" && contains(kEnglishNamesAsKeys, key)) {
                EXPECT_EQ(*text, key);
            } else {
                EXPECT_NE(*text, key);
            }
        }
    }
}

TEST(TranslationTable, TheFiveFurtherLanguagesShareOneMapOfEnglishTexts) {
    const TranslationMap* shared = &texts("es");
    // Compares addresses, not contents: five equal but separate maps would fail.
    for (const char* tag : {"fr", "pt", "de", "ru"}) EXPECT_EQ(&texts(tag), shared) << tag;
    EXPECT_EQ(shared->keys(), kKeys);
    // One key stands as a sample that the shared texts are the English ones; the test does not ask
    // for the shared map to be the en map itself.
    EXPECT_EQ(shared->find("sure"), texts("en").find("sure"));
}

TEST(TranslationTable, LanguageNamesEndInTheirOwnNameAfterTwoBlanks) {
    for (const std::string& tag : kLanguagesWithTexts) {
        for (const auto& [key, ownName] : kLanguageNames) {
            SCOPED_TRACE(tag + " / " + key);
            // A missing key becomes an empty text, which then fails the length check below.
            const std::string text(texts(tag).find(key).value_or(""));
            const std::string suffix = "  (" + ownName + ")";
            // Requires at least one byte before the suffix. Without it the unsigned subtractions
            // below would wrap around and index far outside the text.
            ASSERT_GT(text.size(), suffix.size());
            EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
            // Rules out a third blank. For "Polish  (Polski)" the text has 16 bytes and the suffix
            // 10, so this looks at byte 5, the "h" right before the two blanks.
            EXPECT_NE(text[text.size() - suffix.size() - 1], ' ');
        }
    }
}

// Characters that differ between the two Chinese scripts: a simplified one must not
// appear in the traditional table and the other way round. Language names are left out
// because they quote each script's own name.
TEST(TranslationTable, ChineseTablesKeepToTheirOwnScript) {
    // Simplified first, traditional second in each pair; the scan below picks its forbidden
    // character by that position.
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"设", "設"}, {"灯", "燈"}, {"游", "遊"}, {"戏", "戲"}, {"颜", "顏"}, {"动", "動"},
        {"态", "態"}, {"静", "靜"}, {"乐", "樂"}, {"为", "為"}, {"时", "時"}, {"选", "選"},
        {"择", "擇"}, {"关", "關"}, {"开", "開"}, {"启", "啟"}, {"显", "顯"}, {"区", "區"},
        {"备", "備"}, {"键", "鍵"}, {"无", "無"}, {"变", "變"}, {"双", "雙"}, {"单", "單"},
        {"环", "環"}, {"请", "請"}, {"认", "認"}, {"称", "稱"}, {"语", "語"}, {"载", "載"},
        {"软", "軟"}, {"统", "統"}, {"编", "編"}, {"辑", "輯"}, {"败", "敗"}, {"级", "級"},
        {"应", "應"}, {"头", "頭"}, {"点", "點"}, {"场", "場"}, {"国", "國"}, {"发", "發"}};
    // Looks for the characters of the other script in every key's text except the language names.
    // Searching bytes is enough, because one whole UTF-8 character cannot match in the middle of
    // another.
    const auto scan = [&](std::string_view tag, bool forbidSimplified) {
        for (const std::string& key : kKeys) {
            const bool isLanguageName =
                std::any_of(kLanguageNames.begin(), kLanguageNames.end(),
                            [&](const auto& entry) { return entry.first == key; });
            if (isLanguageName) continue;
            // A missing key passes here as an empty text; the test that compares the key lists is
            // the one that reports it.
            const std::string text(texts(tag).find(key).value_or(""));
            for (const auto& [simplified, traditional] : pairs) {
                const std::string& foreign = forbidSimplified ? simplified : traditional;
                EXPECT_EQ(text.find(foreign), std::string::npos)
                    << tag << " / " << key << " holds " << foreign << ": " << text;
            }
        }
    };
    // Each call names the script that is forbidden, not the one expected: true makes "设" an error
    // in zh_Hant, false makes "設" an error in zh_Hans.
    scan("zh_Hant", true);
    scan("zh_Hans", false);
}

// A miss gives null, so callers have to check before use, as texts() does. Tags match by case,
// which is why "EN" finds nothing although "en" exists.
TEST(TranslationTable, AnUnknownTagHasNoTexts) {
    EXPECT_EQ(TranslationTable::instance().find("ja"), nullptr);
    EXPECT_EQ(TranslationTable::instance().find("EN"), nullptr);
    EXPECT_EQ(TranslationTable::instance().find(""), nullptr);
}

TEST(TranslationTableSources, KeepTheKeyOrderOfTheFile) {
    // These keys are neither in rising nor in falling order, so a parser that sorts them would
    // give alpha, mid, zeta and fail. The order checks on the real tables rely on this.
    const EmbeddedTranslation source{"xx", R"({"zeta": "Z", "alpha": "A", "mid": "M"})"};
    const TranslationTable table = TranslationTable::fromSources({&source, 1});
    ASSERT_NE(table.find("xx"), nullptr);
    EXPECT_EQ(table.find("xx")->keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(table.find("xx")->find("alpha"), std::optional<std::string_view>("A"));
}

TEST(TranslationTableSources, RejectBadDataNamingTheTableAndTheFault) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Covers faults at three levels: text that does not parse, a top level that is not an object,
    // and entries with a wrong value or a repeated key. The repeated "a" has "b" in between, so
    // comparing neighbours alone would not find it.
    const std::vector<Case> cases{
        {R"({"a": "A",})", "not valid JSON"},
        {"", "not valid JSON"},
        {"{\"a\": \"\xC5\"}", "not valid JSON"},  // a cut UTF-8 sequence
        {R"(["a", "A"])", "not a JSON object"},
        {R"({"a": 1})", "\"a\" is not a text"},
        {R"({"a": {"b": "B"}})", "\"a\" is not a text"},
        {R"({"a": "A", "b": "B", "a": "C"})", "\"a\" more than once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const EmbeddedTranslation source{"pl", c.json};
        try {
            (void)TranslationTable::fromSources({&source, 1});
            // Reached when fromSources returns without throwing. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const TranslationTableError& e) {
            const std::string message = e.what();
            // The quotes are part of the search, so the message has to show the tag as "pl" in
            // quotes.
            EXPECT_NE(message.find("\"pl\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

// The two sources carry different texts for the same key, "A" and "B". The whole load is refused,
// so neither the first nor the last one wins silently.
TEST(TranslationTableSources, RejectATagGivenTwice) {
    const EmbeddedTranslation sources[] = {{"en", R"({"a": "A"})"}, {"en", R"({"a": "B"})"}};
    EXPECT_THROW((void)TranslationTable::fromSources(sources), TranslationTableError);
}

}  // namespace
}  // namespace luxa::model
