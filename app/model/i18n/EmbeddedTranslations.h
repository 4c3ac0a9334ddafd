#pragma once

#include <span>
#include <string_view>

namespace luxa::model {

// One translation table as it was compiled in: the locale tag and the bytes of its
// JSON file (an object from key to text, UTF-8).
struct EmbeddedTranslation {
    std::string_view tag;
    std::string_view json;
};

// The compiled-in tables, in table order. Generated at build time from the data files
// under model/i18n/translations.
std::span<const EmbeddedTranslation> embeddedTranslations();

}  // namespace luxa::model
