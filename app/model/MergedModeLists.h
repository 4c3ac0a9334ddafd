#pragma once
// The merged music and scene lists that the music and scene controllers show:
// the built-in entries first, their names translated, then the user's entries
// (never translated). The translation applies to the freshly parsed records only
// and is never written back to a file.

#include <functional>
#include <string>
#include <vector>

#include "model/ConfigStores.h"
#include "model/ModeEntry.h"

namespace luxa::model {

// The text of a key in the current language, or the key itself when missing.
using TranslateFn = std::function<std::string(const std::string& key)>;

template <class Entry>
struct MergedModeList {
    std::vector<Entry> entries;
    // The first builtInCount entries are built in; the rest are the user's.
    int builtInCount = 0;
};

// Empties `target`, parses the built-in store afresh, translates each built-in
// name, records the built-in count, parses the user store afresh and appends its
// entries. Returns target's entries. A parse failure reaches the caller (target
// keeps what was merged before the failure).
std::vector<MusicModeEntry> loadMergedMusicModes(MergedModeList<MusicModeEntry>& target,
                                                 const TranslateFn& translate,
                                                 ConfigStores& stores);
std::vector<SceneModeEntry> loadMergedSceneModes(MergedModeList<SceneModeEntry>& target,
                                                 const TranslateFn& translate,
                                                 ConfigStores& stores);

// The same merge for any entry family with a `name` (the game list uses it too).
template <class Entry, class BuiltInStore, class UserStore>
std::vector<Entry> loadMergedModes(MergedModeList<Entry>& target, const TranslateFn& translate,
                                   const BuiltInStore& builtIn, const UserStore& user) {
    target.entries.clear();
    target.builtInCount = 0;
    auto builtInEntries = builtIn.parseRecords();
    for (auto& entry : builtInEntries) {
        if (translate) entry.name = translate(entry.name);
    }
    target.entries = std::move(builtInEntries);
    target.builtInCount = static_cast<int>(target.entries.size());
    for (auto& entry : user.parseRecords()) target.entries.push_back(std::move(entry));
    return target.entries;
}

}  // namespace luxa::model
