/*
 * Keeps one thread's parsed game preferences and picks the auto-games out of them, parsing afresh
 * before each pick.
 */
#include "engine/workers/GamePreferencesController.h"

#include "model/ConfigStores.h"

namespace luxa::engine {

GamePreferencesController& GamePreferencesController::forThisThread() {
    auto& store = model::ConfigStores::forThisThread().gamePreferencesStore();
    thread_local GamePreferencesController controller(store);
    // The controller is constructed only on a thread's first call, so later calls must point it at
    // the store just fetched.
    controller.store_ = &store;
    return controller;
}

void GamePreferencesController::reloadGamePreferences() {
    entries.clear();
    entries = store_->parseGamePreferences();
}

void GamePreferencesController::reloadAutoGames() {
    reloadGamePreferences();
    autoGames.clear();
    for (const auto& entry : entries) {
        if (entry.isAutoGame) autoGames.push_back(entry);
    }
}

}  // namespace luxa::engine
