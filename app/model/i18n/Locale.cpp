/*
 * Builds the tag under which a locale's texts are looked up. localeTag swaps deprecated language
 * and country codes for current ones, using two sorted tables, and joinLocaleTag then appends the
 * parts that are present. The script code is passed through without a replacement step. Codes are
 * compared byte for byte, so a language is replaced only in lower case and a country only in upper
 * case.
 */
#include "model/i18n/Locale.h"

#include <algorithm>
#include <array>
#include <utility>

namespace luxa::model {
namespace {

using Replacement = std::pair<std::string_view, std::string_view>;

// Deprecated language subtags of the IANA language subtag registry and their preferred
// values, as a locale is canonicalised before its tag is built. Sorted by the old code.
constexpr std::array<Replacement, 78> kDeprecatedLanguages{{
    {"aam", "aas"}, {"adp", "dz"},  {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"},
    {"bjd", "drl"}, {"ccq", "rki"}, {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"},
    {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"}, {"drw", "prs"}, {"gav", "dev"},
    {"gfx", "vaj"}, {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"},
    {"ibi", "opa"}, {"ilw", "gal"}, {"in", "id"},   {"iw", "he"},   {"jeg", "oyb"},
    {"ji", "yi"},   {"jw", "jv"},   {"kgc", "tdf"}, {"kgh", "kml"}, {"koj", "kwv"},
    {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"}, {"kxe", "tvd"},
    {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"},
    {"mo", "ro"},   {"mst", "mry"}, {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"},
    {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"}, {"oun", "vaj"}, {"pcr", "adx"},
    {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"}, {"pry", "prt"},
    {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"},
    {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmp", "tyj"},
    {"tne", "kak"}, {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"},
    {"xia", "acn"}, {"xkh", "waw"}, {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"},
    {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"},
}};

// Deprecated region subtags and their replacements. Sorted by the old code.
constexpr std::array<Replacement, 6> kDeprecatedRegions{{
    {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"},
}};

// Compares neighbours with a strict "less than", so a repeated old code fails as well as a
// misplaced one. The assertions below run it at compile time, and a row added in the wrong place
// stops the build.
template <std::size_t N>
constexpr bool isSortedByOldCode(const std::array<Replacement, N>& table) {
    for (std::size_t i = 1; i < N; ++i) {
        if (!(table[i - 1].first < table[i].first)) return false;
    }
    return true;
}
static_assert(isSortedByOldCode(kDeprecatedLanguages), "binary search needs sorted codes");
static_assert(isSortedByOldCode(kDeprecatedRegions), "binary search needs sorted codes");

template <std::size_t N>
std::string replaceDeprecated(const std::array<Replacement, N>& table, std::string_view code) {
    // Finds the first row whose old code is not less than the given one. That row may be the end
    // or a different code: "pl" lands on "pmc". The equality test that follows is therefore needed
    // before the replacement is used.
    const auto it = std::lower_bound(
        table.begin(), table.end(), code,
        [](const Replacement& entry, std::string_view value) { return entry.first < value; });
    // The replacement is not looked up again, so a row has to name the final code, not another
    // deprecated one.
    if (it != table.end() && it->first == code) return std::string(it->second);
    return std::string(code);
}

// The presence test must come first because the other two dereference the optional.
bool isUsablePart(std::optional<std::string_view> part) {
    return part.has_value() && !part->empty() && *part != "null";
}

// The result points into the caller's string and is valid only while that string lives and is
// unchanged.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

}  // namespace

std::string canonicalLanguageCode(std::string_view code) {
    return replaceDeprecated(kDeprecatedLanguages, code);
}

std::string canonicalCountryCode(std::string_view code) {
    return replaceDeprecated(kDeprecatedRegions, code);
}

std::string joinLocaleTag(std::string_view languageCode,
                          std::optional<std::string_view> countryCode,
                          std::optional<std::string_view> scriptCode) {
    // The language goes in as given, without the test applied to the other parts. Country comes
    // before script, so "zh" with "CN" and "Hans" gives "zh_CN_Hans".
    std::string tag(languageCode);
    if (isUsablePart(countryCode)) {
        tag += '_';
        tag += *countryCode;
    }
    if (isUsablePart(scriptCode)) {
        tag += '_';
        tag += *scriptCode;
    }
    return tag;
}

std::string localeTag(const Locale& locale) {
    // Held in a local because the view passed to joinLocaleTag refers to it until the tag is
    // built. Language "iw" with country "BU" gives "he_MM"; without a country this stays empty and
    // no separator is added.
    std::optional<std::string> country;
    if (locale.countryCode) country = canonicalCountryCode(*locale.countryCode);
    return joinLocaleTag(canonicalLanguageCode(locale.languageCode), view(country),
                         view(locale.scriptCode));
}

}  // namespace luxa::model
