/*
 * Parses the embedded JSON texts into one map per language and finds a map by its tag. fromSources
 * keeps the order of its sources and throws at the first unusable one. instance runs it once over
 * the compiled-in data, rearranges the maps into the order of kTableTags and turns a failure into
 * an empty table. The vectors tags_ and maps_ run in parallel, with the same index meaning the
 * same language, so entries must be added to both together.
 */
#include "model/i18n/TranslationTable.h"

#include <array>
#include <cstdio>
#include <exception>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "model/ErrorLog.h"

namespace luxa::model {
namespace {

// Tag order of the compiled table.
constexpr std::array<std::string_view, 9> kTableTags{"zh_Hans", "en", "es", "fr", "pl",
                                                     "pt",      "de", "ru", "zh_Hant"};
// The languages without texts of their own share the texts of this tag.
constexpr std::string_view kFurtherLanguagesSource = "en";

std::string describe(std::string_view tag) {
    return "translation table \"" + std::string(tag) + "\"";
}

}  // namespace

std::optional<std::string_view> TranslationMap::find(std::string_view key) const {
    const auto it = texts_.find(key);
    if (it == texts_.end()) return std::nullopt;
    // The view points into the stored text and stays valid as long as this map does.
    return std::string_view(it->second);
}

void TranslationTable::add(std::string tag, std::shared_ptr<const TranslationMap> map) {
    tags_.push_back(std::move(tag));
    maps_.push_back(std::move(map));
}

const TranslationMap* TranslationTable::find(std::string_view tag) const {
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        // The pointer does not own the map; the table's shared pointer keeps it alive.
        if (tags_[i] == tag) return maps_[i].get();
    }
    return nullptr;
}

TranslationTable TranslationTable::fromSources(std::span<const EmbeddedTranslation> sources) {
    TranslationTable table;
    for (const EmbeddedTranslation& source : sources) {
        // find stops at the first match, so a second map under the same tag could never be
        // reached.
        if (table.find(source.tag) != nullptr) {
            throw TranslationTableError(describe(source.tag) + " is given twice");
        }

        // The parser keeps the last of two equal keys without a word, and the parsed
        // object forgets the file's order; the hook sees every key of the top-level
        // object, so it keeps that order and reports a repeated key.
        std::vector<std::string> order;
        // Declared inside the loop, so the same key may appear in different languages but not
        // twice in one.
        std::set<std::string, std::less<>> seen;
        std::string repeated;
        const nlohmann::json::parser_callback_t onEvent =
            [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                // Depth 1 is the top-level object; keys of nested objects come with a greater
                // depth and are ignored here.
                if (event == nlohmann::json::parse_event_t::key && depth == 1 &&
                    parsed.is_string()) {
                    const auto& key = parsed.get_ref<const std::string&>();
                    if (seen.insert(key).second) {
                        order.push_back(key);
                    } else if (repeated.empty()) {
                        repeated = key;
                    }
                }
                // Returning false would make the parser discard the element.
                return true;
            };

        nlohmann::json document;
        try {
            document = nlohmann::json::parse(source.json.begin(), source.json.end(), onEvent);
        } catch (const nlohmann::json::exception& e) {
            throw TranslationTableError(describe(source.tag) + " is not valid JSON: " + e.what());
        }
        // Without this check an array such as [1] would record no keys and pass as a language with
        // no texts.
        if (!document.is_object()) {
            throw TranslationTableError(describe(source.tag) + " is not a JSON object");
        }
        if (!repeated.empty()) {
            throw TranslationTableError(describe(source.tag) + " holds the key \"" + repeated +
                                        "\" more than once");
        }

        auto map = std::make_shared<TranslationMap>();
        for (std::string& key : order) {
            const nlohmann::json& value = document.at(key);
            if (!value.is_string()) {
                throw TranslationTableError(describe(source.tag) + ": the value of \"" + key +
                                            "\" is not a text");
            }
            // The key is copied into the map first and moved into keys_ afterwards; in the reverse
            // order the map would receive a moved-from string.
            map->texts_.emplace(key, value.get<std::string>());
            map->keys_.push_back(std::move(key));
        }
        table.add(std::string(source.tag), std::move(map));
    }
    return table;
}

const TranslationTable& TranslationTable::instance() {
    static const TranslationTable compiled = [] {
        TranslationTable ordered;
        try {
            const TranslationTable parsed = fromSources(embeddedTranslations());
            // Stays null when there is no source for "en"; tags without a source of their own are
            // then left out of the table.
            std::shared_ptr<const TranslationMap> further;
            for (std::size_t i = 0; i < parsed.tags_.size(); ++i) {
                if (parsed.tags_[i] == kFurtherLanguagesSource) further = parsed.maps_[i];
            }
            for (std::string_view tag : kTableTags) {
                // Starts from the shared map and is replaced if the tag has its own source.
                // Copying the pointer keeps further usable for the next tag after the move below.
                // A source whose tag is not in kTableTags is not carried over.
                std::shared_ptr<const TranslationMap> map = further;
                for (std::size_t i = 0; i < parsed.tags_.size(); ++i) {
                    if (parsed.tags_[i] == tag) map = parsed.maps_[i];
                }
                if (map) ordered.add(std::string(tag), std::move(map));
            }
        } catch (...) {
            reportError(std::current_exception(), "the translations could not be loaded");
            // Drops tags already added before the failure. Since the exception ends here, the
            // static counts as initialised and loading is not tried again on the next call.
            ordered = TranslationTable();
        }
        return ordered;
    }();
    return compiled;
}

}  // namespace luxa::model
