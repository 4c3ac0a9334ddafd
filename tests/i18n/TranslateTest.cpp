/*
 * Checks that translate looks a key up under the tag of the given locale and hands back the key
 * itself on a miss. The in() helper wraps a language and script for the lookups; most tests read
 * the built-in table, while the last one passes a small table of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/i18n/TranslationTable.h"
#include "model/i18n/Translations.h"

namespace luxa::model {
namespace {

// Leaves the country absent, so in("zh", "Hans") reads the zh_Hans table. A test that needs a
// country has to build the Locale itself.
Translations in(std::string language, std::optional<std::string> script = std::nullopt) {
    return Translations(Locale{std::move(language), std::move(script), std::nullopt});
}

TEST(Translate, GivesTheTextOfTheKeyInTheCurrentLanguage) {
    struct Case {
        Translations translations;
        const char* key;
        const char* text;
    };
    const std::vector<Case> cases{
        {in("en"), "sure", "Confirm"},
        {in("pl"), "sure", "Potwierdź"},
        {in("zh", "Hans"), "sure", "确认"},
        {in("zh", "Hant"), "sure", "確認"},
        {in("en"), "syncMode", "AmbientSync"},
        {in("en"), "pl", "Polish  (Polski)"},
        {in("pl"), "en", "Angielski  (English)"},
        {in("en"), "Keyboard", "Normal"},
        {in("en"), "Party", "Party"},
        {in("pl"), "Slowly Flash", "Powolne miganie"},  // keys may hold blanks
        {in("en"), "key_max_text", "Maximum number of supported key\uFF1A"},
        {in("en"), "syncBtnText2", "If enable, brightness and\nstrobe sync with rhythm"},
        {in("en"), "usbOccupy",
         "Some USB may be occupied by other applications, resulting in inability to open"},
        {in("en"), "BreatheLightKeyTemplate", "Breathing light"},
        {in("en"), "BreatheMusicTemplate", "Breathing Light"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translate(c.translations, c.key), c.text)
            << localeTag(c.translations) << " / " << c.key;
    }
}

TEST(Translate, GivesTheKeyItselfWhenTheLanguageLacksIt) {
    EXPECT_EQ(translate(in("en"), "noSuchKey"), "noSuchKey");
    EXPECT_EQ(translate(in("pl"), ""), "");
    // Keys are matched exactly: a capital letter or a trailing blank is another key.
    EXPECT_EQ(translate(in("pl"), "hue"), "Odcień");
    EXPECT_EQ(translate(in("pl"), "Hue"), "Hue");
    EXPECT_EQ(translate(in("pl"), "hue "), "hue ");
}

// The lookup does not step down from en_US to en: that tag has no table, so "sure" comes back
// instead of "Confirm". A caller has to settle on an offered locale first, as resolveLocale does.
TEST(Translate, ALocaleWithoutTextsShowsTheKey) {
    EXPECT_EQ(translate(in("ja"), "sure"), "sure");
    EXPECT_EQ(translate(Translations(Locale{"en", std::nullopt, "US"}), "sure"), "sure");
}

TEST(Translate, LooksUpInTheGivenTable) {
    const EmbeddedTranslation source{"pl", R"({"sure": "Tak"})"};
    // A pointer and a count, so one source needs no array around it.
    const TranslationTable table = TranslationTable::fromSources({&source, 1});
    EXPECT_EQ(translate(table, in("pl"), "sure"), "Tak");
    EXPECT_EQ(translate(table, in("pl"), "cancel"), "cancel");
    // The built-in English text "Confirm" must not leak in, as this table holds Polish alone.
    EXPECT_EQ(translate(table, in("en"), "sure"), "sure");
}

}  // namespace
}  // namespace luxa::model
