#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/i18n/EmbeddedTranslations.h"

namespace luxa::model {

// The texts of one language: key to text. Keys are matched exactly (case and blanks
// count); texts are UTF-8 and may hold line breaks.
class TranslationMap {
public:
    std::optional<std::string_view> find(std::string_view key) const;
    // Every key, in the order of the data file.
    const std::vector<std::string>& keys() const { return keys_; }
    std::size_t size() const { return keys_.size(); }

private:
    friend class TranslationTable;
    std::vector<std::string> keys_;
    std::map<std::string, std::string, std::less<>> texts_;
};

// A data file of a translation table that cannot be used.
class TranslationTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The constant translation table: locale tag to the texts of that language.
//
// The compiled-in table holds, in this order, the tags "zh_Hans", "en", "es", "fr", "pl",
// "pt", "de", "ru" and "zh_Hant". zh_Hans, en, pl and zh_Hant have texts of their own;
// es, fr, pt, de and ru are never offered to the user and all share one further map,
// which carries the English texts. The table is immutable once built, so every thread
// may read it.
class TranslationTable {
public:
    // The table compiled into the module, built on first use. Should its data ever fail
    // to load, the failure is printed and the table is left empty, so that every lookup
    // shows its key instead of taking the program down.
    static const TranslationTable& instance();

    // Builds a table from per-language JSON sources, one tag per source, in the given
    // order. Each source must be a JSON object of text values without repeated keys.
    // Throws TranslationTableError naming the tag and the fault.
    static TranslationTable fromSources(std::span<const EmbeddedTranslation> sources);

    // The tags, in table order.
    const std::vector<std::string>& tags() const { return tags_; }

    // The texts under a tag, or nullptr when the table has no such tag.
    const TranslationMap* find(std::string_view tag) const;

private:
    void add(std::string tag, std::shared_ptr<const TranslationMap> map);

    std::vector<std::string> tags_;
    std::vector<std::shared_ptr<const TranslationMap>> maps_;
};

}  // namespace luxa::model
