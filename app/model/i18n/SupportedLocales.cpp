/*
 * Chooses the interface locale from a fixed list. A valid index decides at once; otherwise the
 * preferred locales are searched by language alone, ignoring country and script.
 */
#include "model/i18n/SupportedLocales.h"

#include <array>

namespace luxa::model {
namespace {

const std::array<Locale, 2>& locales() {
    // Static storage keeps the returned spans valid.
    static const std::array<Locale, 2> kLocales{Locale{"pl", {}, {}}, Locale{"en", {}, {}}};
    return kLocales;
}

}  // namespace

std::span<const Locale> supportedLocales() {
    return locales();
}

std::optional<Locale> localeForIndex(int index) {
    const auto all = supportedLocales();
    // The negative test precedes the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return std::nullopt;
    return all[static_cast<std::size_t>(index)];
}

Locale resolveSystemLocale(std::span<const Locale> preferredLocales) {
    const auto all = supportedLocales();
    // The outer loop follows the user's order, so "de", "en", "pl" selects "en" although "pl" is
    // listed first.
    for (const Locale& preferred : preferredLocales) {
        const std::string language = canonicalLanguageCode(preferred.languageCode);
        for (const Locale& supported : all) {
            if (canonicalLanguageCode(supported.languageCode) == language) return supported;
        }
    }
    return all.front();
}

Locale resolveLocale(int languageIndex, std::span<const Locale> preferredLocales) {
    if (auto chosen = localeForIndex(languageIndex)) return *chosen;
    return resolveSystemLocale(preferredLocales);
}

}  // namespace luxa::model
