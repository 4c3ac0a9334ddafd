/*
 * Pins how a locale turns into a tag and how the interface language is chosen. Tables of cases run
 * through joinLocaleTag and localeTag, then through the offered list, localeForIndex and
 * resolveLocale, which picks from a list index and the system's locales. The delegate test comes
 * last and holds to a stricter match than resolveLocale does. The tests share the locale() helper
 * but no state, so they may run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "model/i18n/Locale.h"
#include "model/i18n/SupportedLocales.h"
#include "model/i18n/Translations.h"

namespace luxa::model {
namespace {

// The script comes before the country, so a country alone needs std::nullopt in the script's
// place: locale("en", std::nullopt, "US") has the tag en_US, while locale("en", "US") would make
// US a script.
Locale locale(std::string language, std::optional<std::string> script = std::nullopt,
              std::optional<std::string> country = std::nullopt) {
    return Locale{std::move(language), std::move(script), std::move(country)};
}

TEST(JoinLocaleTag, LeavesOutPartsThatAreAbsentEmptyOrNull) {
    struct Case {
        const char* language;
        // Country before script, the order joinLocaleTag takes them in and the reverse of the
        // locale() helper.
        std::optional<std::string_view> country;
        std::optional<std::string_view> script;
        const char* tag;
    };
    const std::vector<Case> cases{
        {"en", "null", std::nullopt, "en"},
        {"zh", std::nullopt, "Hant", "zh_Hant"},
        {"en", "US", std::nullopt, "en_US"},
        {"pl", std::nullopt, std::nullopt, "pl"},
        {"pl", "", "", "pl"},
        {"zh", "null", "null", "zh"},
        {"zh", "TW", "Hant", "zh_TW_Hant"},  // the country comes before the script
        {"en", "NULL", std::nullopt, "en_NULL"},  // only the exact text "null" is left out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinLocaleTag(c.language, c.country, c.script), c.tag)
            << c.language << " " << c.country.value_or("<none>") << " "
            << c.script.value_or("<none>");
    }
}

// Language and region are replaced independently: "in" with "ID" becomes id_ID, where the language
// alone changes, and "de" with "DD" becomes de_DE, where the region alone does.
TEST(LocaleTag, ReplacesDeprecatedLanguageAndRegionCodes) {
    struct Case {
        Locale locale;
        const char* tag;
    };
    const std::vector<Case> cases{
        {locale("pl"), "pl"},
        {locale("en"), "en"},
        {locale("zh", "Hans"), "zh_Hans"},
        {locale("zh", "Hant"), "zh_Hant"},
        {locale("en", std::nullopt, "US"), "en_US"},
        {locale("en", std::nullopt, "null"), "en"},
        {locale("iw"), "he"},
        {locale("in", std::nullopt, "ID"), "id_ID"},
        {locale("ji"), "yi"},
        {locale("jw"), "jv"},
        {locale("mo"), "ro"},
        {locale("drw"), "prs"},
        {locale("yuu"), "yug"},
        {locale("my", std::nullopt, "BU"), "my_MM"},
        {locale("de", std::nullopt, "DD"), "de_DE"},
        {locale("fr", std::nullopt, "FX"), "fr_FR"},
        {locale("pt", std::nullopt, "TP"), "pt_TL"},
        {locale("ar", std::nullopt, "YD"), "ar_YE"},
        {locale("fr", std::nullopt, "ZR"), "fr_CD"},
        {locale("sr", "Latn", "YU"), "sr_YU_Latn"},  // not a replaced region
        {locale("IW"), "IW"},                        // codes are matched exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localeTag(c.locale), c.tag) << c.tag;
        EXPECT_EQ(localeTag(Translations(c.locale)), c.tag) << c.tag;
    }
}

TEST(SupportedLocales, ArePolishThenEnglish) {
    const auto all = supportedLocales();
    // Must stop the test on a wrong size, since all[0] and all[1] would read past a shorter list.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], locale("pl"));
    EXPECT_EQ(all[1], locale("en"));
}

// With two entries the valid indexes are 0 and 1. The extreme int values would expose a bounds
// check that wraps or overflows.
TEST(SupportedLocales, LocaleForIndexGivesNoneOutsideTheList) {
    const std::vector<std::pair<int, std::optional<Locale>>> cases{
        {0, locale("pl")}, {1, locale("en")},  {-1, std::nullopt},     {2, std::nullopt},
        {-2, std::nullopt}, {INT_MIN, std::nullopt}, {INT_MAX, std::nullopt}};
    for (const auto& [index, expected] : cases) EXPECT_EQ(localeForIndex(index), expected) << index;
}

// An index inside the list decides alone. Otherwise the system's locales are tried in order by
// language, and Polish is the fallback: for -1 with de then en_GB, de is not offered, en_GB
// matches English, so the result is en.
TEST(SupportedLocales, LanguageEntryOrSystemLanguageSelectsTheLocale) {
    struct Case {
        int languageIndex;
        std::vector<Locale> system;
        const char* language;
    };
    const std::vector<Case> cases{
        {0, {locale("en")}, "pl"},  // a chosen entry wins over the system
        {1, {locale("pl")}, "en"},
        {-1, {locale("en", std::nullopt, "US")}, "en"},  // matched by language
        {-1, {locale("pl", std::nullopt, "PL")}, "pl"},
        {-1, {locale("de", std::nullopt, "DE")}, "pl"},  // nothing matches: Polish
        {-1, {}, "pl"},
        {-1, {locale("de"), locale("en", std::nullopt, "GB")}, "en"},  // first match counts
        {-1, {locale("en"), locale("pl")}, "en"},
        {-1, {locale("zh", "Hans")}, "pl"},  // Chinese has texts but is not offered
        {2, {locale("en")}, "en"},    // an entry past the list follows the system
        {-2, {locale("fr")}, "pl"},
        {INT_MIN, {locale("en")}, "en"},
    };
    for (const Case& c : cases) {
        // Compares the whole Locale, so en_US from the system has to come back as plain en,
        // without its country.
        EXPECT_EQ(resolveLocale(c.languageIndex, c.system), locale(c.language))
            << "entry " << c.languageIndex << ", " << c.system.size() << " system locales";
    }
}

// Support needs the full tag to match: en_US is refused here although resolveLocale maps it to en.
// A country of "null" counts as absent, so that row still passes as en.
TEST(TranslationsDelegate, SupportsPolishAndEnglishOnly) {
    const TranslationsDelegate delegate;
    EXPECT_EQ(delegate.supportedTags(), (std::vector<std::string>{"pl", "en"}));
    const std::vector<std::pair<Locale, bool>> cases{
        {locale("pl"), true},
        {locale("en"), true},
        {locale("en", std::nullopt, "null"), true},
        {locale("en", std::nullopt, "US"), false},
        {locale("zh", "Hans"), false},  // the table has its texts, yet it is not offered
        {locale("zh", "Hant"), false},
        {locale("es"), false},
        {locale("PL"), false},
    };
    for (const auto& [candidate, supported] : cases) {
        EXPECT_EQ(delegate.isSupported(candidate), supported) << localeTag(candidate);
    }
    EXPECT_EQ(delegate.load(locale("en")).locale(), locale("en"));
}

}  // namespace
}  // namespace luxa::model
