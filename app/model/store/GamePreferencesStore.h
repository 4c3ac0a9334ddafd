#pragma once
// gamePreferencesConfig.json (user folder): one record per game executable.

#include "model/GamePreference.h"
#include "model/store/RecordListStore.h"

namespace luxa::model {

struct GamePreferenceTraits {
    using Record = GamePreference;
    static constexpr const char* key = "gamePreferences";
    static std::vector<Record> parse(const Json& list) { return parseGamePreferenceList(list); }
    static Json serialize(const std::vector<Record>& list) { return serializeGamePreferences(list); }
    static bool sameKey(const Record& a, const Record& b) { return a.exeName == b.exeName; }
};

class GamePreferencesStore : public RecordListStore<GamePreferenceTraits> {
public:
    GamePreferencesStore(std::filesystem::path path, Mode mode);
    std::vector<GamePreference> parseGamePreferences() { return loadRecords(); }
    // Replaces the first record with the same exeName, or appends; saves.
    void upsertGamePreference(const GamePreference& record) { upsertRecord(record); }
    bool deleteGamePreference(const GamePreference& record) { return deleteRecord(record); }
};

}  // namespace luxa::model
