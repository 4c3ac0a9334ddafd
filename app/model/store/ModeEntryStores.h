/*
 * Binds games, music modes and scenes to the shared RecordListStore. Each traits struct supplies
 * the key, the conversion both ways and the id comparison, and each store class gives the
 * inherited load, upsert and delete a name of its own. New music and scene entries are made
 * against the list in memory, which is filled first if empty, and reach the file only through an
 * upsert.
 */
#pragma once
// gameKeyConfig.json, musicConfig.json and sceneConfig.json, each once built in
// (asset configuration folder, never changed by the program) and once in the
// user folder (changed by the editors).

#include "model/ModeEntry.h"
#include "model/store/RecordListStore.h"

namespace luxa::model {

struct GameTraits {
    using Record = GameModel;
    static constexpr const char* key = "game";
    static std::vector<GameModel> parse(const Json& list) { return parseGameModels(list); }
    static Json serialize(const std::vector<GameModel>& list) { return serializeGameModels(list); }
    // The id alone decides identity: an upsert with a known id replaces that record whatever else
    // differs, and if an id occurs twice only the first record is replaced or deleted.
    static bool sameKey(const GameModel& a, const GameModel& b) { return a.id == b.id; }
};

struct MusicTraits {
    using Record = MusicModeEntry;
    static constexpr const char* key = "musics";
    static std::vector<Record> parse(const Json& list) { return parseMusicModes(list); }
    // The span is a view of the list, so no records are copied for the call.
    static Json serialize(const std::vector<Record>& list) { return serializeModeEntries(std::span(list)); }
    static bool sameKey(const Record& a, const Record& b) { return a.id == b.id; }
};

struct SceneTraits {
    using Record = SceneModeEntry;
    static constexpr const char* key = "scenes";
    static std::vector<Record> parse(const Json& list) { return parseSceneModes(list); }
    static Json serialize(const std::vector<Record>& list) { return serializeModeEntries(std::span(list)); }
    static bool sameKey(const Record& a, const Record& b) { return a.id == b.id; }
};

class GameKeyConfigStore : public RecordListStore<GameTraits> {
public:
    using RecordListStore::RecordListStore;
    // Returns a copy, so edits to it stay outside the store until upsertGame is called with the
    // changed record.
    std::vector<GameModel> loadGameModes() { return loadRecords(); }
    void upsertGame(const GameModel& game) { upsertRecord(game); }
    bool deleteGame(const GameModel& game) { return deleteRecord(game); }
};

class MusicConfigStore : public RecordListStore<MusicTraits> {
public:
    using RecordListStore::RecordListStore;
    std::vector<MusicModeEntry> loadMusicModes() { return loadRecords(); }
    void upsertMusicMode(const MusicModeEntry& entry) { upsertRecord(entry); }
    bool deleteMusicMode(const MusicModeEntry& entry) { return deleteRecord(entry); }
    // A new entry whose id is unique in this store's list.
    MusicModeEntry newMusicMode() {
        // Without this, a store not yet loaded would offer an empty list and the new id could
        // clash with one in the file. A ConfigParseError from the fill reaches the caller.
        fillIfEmpty();
        return newMusicModel(records());
    }
};

class SceneConfigStore : public RecordListStore<SceneTraits> {
public:
    using RecordListStore::RecordListStore;
    std::vector<SceneModeEntry> loadSceneModes() { return loadRecords(); }
    void upsertSceneMode(const SceneModeEntry& entry) { upsertRecord(entry); }
    bool deleteSceneMode(const SceneModeEntry& entry) { return deleteRecord(entry); }
    // A new entry whose id is unique in this store's list.
    SceneModeEntry newSceneMode() {
        // Fills the list for the same reason as newMusicMode; the entry returned is not yet part
        // of it.
        fillIfEmpty();
        return newSceneModel(records());
    }
};

}  // namespace luxa::model
