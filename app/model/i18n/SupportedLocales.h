#pragma once

#include <optional>
#include <span>

#include "model/i18n/Locale.h"

namespace luxa::model {

// The locales the user can choose, language code only, in this order: "pl", "en".
// Index 0 (Polish) is the default language entry and the fallback of the system
// language resolution. Stored language entries are indexes into this list, -1 meaning:
// follow the system language.
std::span<const Locale> supportedLocales();

// The supported locale at `index`, or none when the index is outside the list (-1, the
// "follow the system" entry, included).
std::optional<Locale> localeForIndex(int index);

// The supported locale that the system's preferred locales select: the first preferred
// locale whose language is that of a supported locale picks it; when none matches,
// the first supported locale (Polish).
Locale resolveSystemLocale(std::span<const Locale> preferredLocales);

// The locale the interface shows for a language entry: `localeForIndex`(languageIndex),
// or the system resolution when that gives none. The entry and the system's preferred
// locales are passed in, so the caller decides where they are read from.
Locale resolveLocale(int languageIndex, std::span<const Locale> preferredLocales);

}  // namespace luxa::model
