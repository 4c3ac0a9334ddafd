#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace luxa::model {

// A locale of the user interface: a language code ("pl", "zh"), optionally a script
// code ("Hans", "Hant") and a country code ("US").
struct Locale {
    std::string languageCode;
    std::optional<std::string> scriptCode;
    std::optional<std::string> countryCode;

    bool operator==(const Locale&) const = default;
};

// The current language subtag for a deprecated one ("iw" -> "he", "mo" -> "ro", and the
// replaced three-letter codes); any other code comes back unchanged.
std::string canonicalLanguageCode(std::string_view code);

// The current region subtag for a deprecated one ("BU" -> "MM", "ZR" -> "CD"); any
// other code comes back unchanged.
std::string canonicalCountryCode(std::string_view code);

// The language code; then "_" and the country code, then "_" and the script code, each
// only when it is present, not empty and not the text "null".
std::string joinLocaleTag(std::string_view languageCode,
                          std::optional<std::string_view> countryCode,
                          std::optional<std::string_view> scriptCode);

// The tag under which the translation table keeps the texts of a locale: language and
// country in canonical form, joined with the script by `joinLocaleTag` ("pl", "en_US",
// "zh_Hans").
std::string localeTag(const Locale& locale);

}  // namespace luxa::model
