#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/i18n/Locale.h"

namespace luxa::model {

class TranslationTable;

// The localisation object of one locale: the user interface makes one for the locale it
// resolved among the supported ones and hands it to every text lookup.
class Translations {
public:
    explicit Translations(Locale locale) : locale_(std::move(locale)) {}

    const Locale& locale() const { return locale_; }

private:
    Locale locale_;
};

// The tag of the locale of `translations` (see `localeTag` of a `Locale`).
std::string localeTag(const Translations& translations);

// The text of `key` in the language of `translations`, or the key itself when that
// language lacks it. A locale whose tag is not in the table also gives the key.
std::string translate(const Translations& translations, std::string_view key);

// The same lookup in a given table.
std::string translate(const TranslationTable& table, const Translations& translations,
                      std::string_view key);

// The localisation delegate: it knows the tags of the supported locales and makes the
// `Translations` of a locale.
class TranslationsDelegate {
public:
    // Over the program's supported locales.
    TranslationsDelegate();
    explicit TranslationsDelegate(std::span<const Locale> supportedLocales);

    // True when the tag of `locale` is the tag of a supported locale.
    bool isSupported(const Locale& locale) const;

    // A new `Translations` holding `locale`.
    Translations load(const Locale& locale) const { return Translations(locale); }

    // The tags of the supported locales, in their order.
    const std::vector<std::string>& supportedTags() const { return supportedTags_; }

private:
    std::vector<std::string> supportedTags_;
};

}  // namespace luxa::model
