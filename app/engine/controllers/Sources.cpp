/*
 * Turns worker payloads into fan-out items for the screen, music and game sources, and reloads the
 * stored game preferences. Payloads of an unexpected type are dropped silently. The music, game,
 * scene and preset sources fetch their stores on construction, so the stores must be set by then.
 */
#include "engine/controllers/Sources.h"

#include "engine/sampling/ScreenColorMessage.h"
#include "model/ConfigStores.h"

namespace luxa::engine {

void SynController::onScreenColors(const std::vector<model::RgbColor>& colors) {
    // The division rounds down: 10 colours give n = 2, so the lists take 0-1, 2-3, 4-5 and 6-7 and
    // the last two are left out. An empty input still fans out four empty lists.
    const std::size_t n = colors.size() / 4;
    ScreenLayoutLists lists;
    lists.reserve(4);
    for (std::size_t layout = 0; layout < 4; ++layout) {
        const auto first = colors.begin() + static_cast<std::ptrdiff_t>(layout * n);
        lists.emplace_back(first, first + static_cast<std::ptrdiff_t>(n));
    }
    fanOut(lists);
}

void SynController::onWorkerMessage(const device::WorkerPayload& payload) {
    if (auto colors = decodeScreenColors(payload)) onScreenColors(*colors);
}

MusicController::MusicController(EngineServices& services) : ColorSourceController(kMusicControllerName) {
    // The built-in and user music files are opened with the source.
    services.stores->defaultMusicConfigStore();
    services.stores->userMusicConfigStore();
}

void MusicController::onMusicLevel(const device::WorkerPayload& payload) {
    if (const int* level = std::get_if<int>(&payload)) onMusicLevel(*level);
}

void MusicController::onMusicLevel(int level) {
    // The level is stored before the fan-out because the music effects read it from level(), not
    // from the item; the other order would leave them one level behind.
    level_ = level;
    fanOut(level);
}

GameController::GameController(EngineServices& services) : ColorSourceController(kGameControllerName) {
    services.stores->defaultGameKeyConfigStore();
    services.stores->userGameKeyConfigStore();
}

void GameController::onKeyResult(const device::WorkerPayload& payload) {
    const int* result = std::get_if<int>(&payload);
    // Until a handler is set, key results are dropped.
    if (result != nullptr && keyResultHandler_) keyResultHandler_(*result);
}

// The frame travels as a SideColorSet item, which the sync controller receives through
// callBackColorRgbList.
void GameController::onKeyEffectFrame(const model::SideColorSet& frame) { fanOut(frame); }

SceneController::SceneController(EngineServices& services) : ColorSourceController("SceneController") {
    services.stores->defaultSceneConfigStore();
    services.stores->userSceneConfigStore();
}

ColorPresetController::ColorPresetController(EngineServices& services) : ColorSourceController("ColorPresetController") {
    services.stores->defaultColorPresetStore();
    services.stores->userColorPresetStore();
}

GamePreferencesController::GamePreferencesController(model::GamePreferencesStore& store)
    : ColorSourceController("GamePreferencesController"), store_(store) {}

void GamePreferencesController::reloadGamePreferences() {
    entries.clear();
    for (model::GamePreference& entry : store_.parseGamePreferences()) entries.push_back(std::move(entry));
}

void GamePreferencesController::reloadAutoGames() {
    // The entries are read afresh first, so the automatic games match the store. They are copies
    // in the same order: of three entries with the first and third flagged, those two are kept.
    reloadGamePreferences();
    autoGames.clear();
    for (const model::GamePreference& entry : entries) {
        if (entry.isAutoGame) autoGames.push_back(entry);
    }
}

}  // namespace luxa::engine
