#pragma once
// Records keyed by an integer id (colour presets, music and scene entries, games)
// and the lookups every store uses.

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace luxa::model {

// Ids of new records are drawn from 1 to kEntryIdBound - 1. Id 0 is never drawn:
// it belongs to the automatically saved colour preset "AutoSave".
inline constexpr int kEntryIdBound = 9999999;

struct IdentifiedEntry {
    int id = 0;
};

struct FindResult {
    bool found = false;
    int index = -1;  // -1 when not found
};

// The first entry whose id equals the entry's.
template <class Entry>
FindResult findEntryById(std::span<const Entry> list, const Entry& entry) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == entry.id) return FindResult{true, static_cast<int>(i)};
    }
    return {};
}

template <class Entry>
FindResult findEntryById(const std::vector<Entry>& list, const Entry& entry) {
    return findEntryById(std::span<const Entry>(list), entry);
}

// The first entry whose key text (as `keyOf` reads it) equals the entry's.
template <class Entry, class KeyOf>
FindResult findEntryByKey(const std::vector<Entry>& list, const Entry& entry, KeyOf keyOf) {
    const auto& key = keyOf(entry);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (keyOf(list[i]) == key) return FindResult{true, static_cast<int>(i)};
    }
    return {};
}

// A random id, 0 < id < kEntryIdBound, redrawn until `isTaken` says it is free.
// Falls back to the smallest free id after a bounded number of draws; throws
// std::runtime_error only when every id is taken.
int drawEntryId(const std::function<bool(int)>& isTaken);

// drawEntryId against the ids of a list.
template <class Entry>
int drawUniqueId(std::span<const Entry> existing) {
    return drawEntryId([existing](int id) {
        for (const auto& entry : existing) {
            if (entry.id == id) return true;
        }
        return false;
    });
}

}  // namespace luxa::model
