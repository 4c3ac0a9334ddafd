#pragma once
// The game preferences of one thread: every entry of gamePreferencesConfig.json
// and the auto-games among them (the games that switch the lights to game mode
// when they start). The process watch worker keeps its own on its thread.

#include <vector>

#include "model/GamePreference.h"
#include "model/store/GamePreferencesStore.h"

namespace luxa::engine {

class GamePreferencesController {
public:
    explicit GamePreferencesController(model::GamePreferencesStore& store) : store_(&store) {}

    // This thread's controller over this thread's store (followed when the
    // thread's stores are replaced).
    static GamePreferencesController& forThisThread();

    // entries := the store's records, parsed afresh. A parse failure reaches the
    // caller with `entries` empty.
    void reloadGamePreferences();
    // reloadGamePreferences, then autoGames := the entries whose isAutoGame is set.
    void reloadAutoGames();

    model::GamePreferencesStore& store() { return *store_; }

    std::vector<model::GamePreference> entries;
    std::vector<model::GamePreference> autoGames;

private:
    model::GamePreferencesStore* store_;
};

}  // namespace luxa::engine
