#pragma once
// A JSON file store whose top-level map holds one list of records under a key.
//
// The typed list starts empty and is filled from the map by the first operation
// that finds it empty; later operations use the list in memory. A change writes
// the whole list back under the key (other top-level keys stay as they are) and
// saves the file. A parse failure (ConfigParseError) reaches the caller and
// nothing is saved by that operation.

#include <string>
#include <utility>
#include <vector>

#include "model/store/JsonFileStore.h"
#include "model/store/JsonValues.h"

namespace luxa::model {

// Traits: Record, key (the top-level key), parse(const Json&), serialize(list),
// sameKey(a, b).
template <class Traits>
class RecordListStore : public JsonFileStore {
public:
    using Record = typename Traits::Record;

    RecordListStore(std::filesystem::path path, Mode mode) : JsonFileStore(std::move(path), mode) {}

    // When the map lacks the key: a new empty list, the store's list unchanged.
    // Else the parsed list, which becomes the store's list.
    std::vector<Record> loadRecords() {
        if (!json().contains(Traits::key)) return {};
        list_ = parseRecords();
        return list_;
    }

    // Parses the map afresh without touching the store's list; empty when the
    // map lacks the key. Records of the wrong type are told once (the file
    // named, the user shown a notice) and the ConfigParseError, with the file's
    // name, still reaches the caller. Numbers outside what the pages offer read
    // as their defaults and are reported once.
    std::vector<Record> parseRecords() const {
        const auto it = json().find(Traits::key);
        if (it == json().end()) return {};
        try {
            OfferedValueNotes outsideOffer;
            auto records = Traits::parse(*it);
            if (outsideOffer.count() > 0) reportValuesOutsideOffer(outsideOffer.count(), outsideOffer.examples());
            return records;
        } catch (const ConfigParseError& error) {
            reportWrongRecords(error.what());
            throw ConfigParseError(path().filename().string() + ": " + error.what());
        }
    }

    // Replaces the first record with the same key, or appends; then saves.
    void upsertRecord(const Record& record) {
        fillIfEmpty();
        const auto index = indexOf(record);
        if (index < list_.size()) {
            list_[index] = record;
        } else {
            list_.push_back(record);
        }
        writeBack();
    }

    // Removes the first record with the same key and saves; returns false (and
    // saves nothing) when there is none.
    bool deleteRecord(const Record& record) {
        fillIfEmpty();
        const auto index = indexOf(record);
        if (index >= list_.size()) return false;
        list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
        writeBack();
        return true;
    }

    // The list in memory, as last filled or changed.
    const std::vector<Record>& records() const { return list_; }

protected:
    void fillIfEmpty() {
        if (list_.empty()) loadRecords();
    }

    std::size_t indexOf(const Record& record) const {
        for (std::size_t i = 0; i < list_.size(); ++i) {
            if (Traits::sameKey(list_[i], record)) return i;
        }
        return list_.size();
    }

    void writeBack() {
        Json map = json();
        map[Traits::key] = Traits::serialize(list_);
        save(std::move(map));
    }

    std::vector<Record>& mutableRecords() { return list_; }

private:
    std::vector<Record> list_;
};

}  // namespace luxa::model
