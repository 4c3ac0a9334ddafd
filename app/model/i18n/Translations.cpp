#include "model/i18n/Translations.h"

#include <algorithm>

#include "model/i18n/SupportedLocales.h"
#include "model/i18n/TranslationTable.h"

namespace luxa::model {

std::string localeTag(const Translations& translations) {
    return localeTag(translations.locale());
}

std::string translate(const TranslationTable& table, const Translations& translations,
                      std::string_view key) {
    // Only supported locales reach this lookup and each of them has a table; should
    // another one arrive, its texts are missing like any other, so the key is shown.
    if (const TranslationMap* texts = table.find(localeTag(translations))) {
        if (const auto text = texts->find(key)) return std::string(*text);
    }
    return std::string(key);
}

std::string translate(const Translations& translations, std::string_view key) {
    return translate(TranslationTable::instance(), translations, key);
}

TranslationsDelegate::TranslationsDelegate() : TranslationsDelegate(supportedLocales()) {}

TranslationsDelegate::TranslationsDelegate(std::span<const Locale> supportedLocales) {
    supportedTags_.reserve(supportedLocales.size());
    for (const Locale& locale : supportedLocales) supportedTags_.push_back(localeTag(locale));
}

bool TranslationsDelegate::isSupported(const Locale& locale) const {
    return std::ranges::find(supportedTags_, localeTag(locale)) != supportedTags_.end();
}

}  // namespace luxa::model
