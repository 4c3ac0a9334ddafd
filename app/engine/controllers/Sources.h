#pragma once
// The colour sources of the main thread.

#include <vector>

#include "engine/controllers/ModeController.h"
#include "engine/router/FrameSteps.h"
#include "model/ColorPreset.h"
#include "model/GamePreference.h"
#include "model/ModeEntry.h"
#include "model/store/GamePreferencesStore.h"

namespace luxa::engine {

// Screen colours from the screen worker, and the music beat that modulates them.
class SynController final : public ColorSourceController {
public:
    SynController() : ColorSourceController(kSynControllerName) {}

    // A colour list of the screen worker: cut into the four layout lists of
    // length / 4 colours each, in the order the areas were posted, and fanned out.
    void onScreenColors(const std::vector<model::RgbColor>& colors);
    // A worker message: only a screen colour list is taken.
    void onWorkerMessage(const device::WorkerPayload& payload);

    MusicBeatState& beat() { return beat_; }

private:
    MusicBeatState beat_;
};

// The audio level from the audio worker, and the music modes.
class MusicController final : public ColorSourceController {
public:
    explicit MusicController(EngineServices& services);

    // A level from the audio worker: kept and fanned out; anything but an
    // integer is ignored.
    void onMusicLevel(const device::WorkerPayload& payload);
    void onMusicLevel(int level);
    int level() const { return level_; }

    // The merged list: the built-in entries first (builtInCount of them), then the user's.
    std::vector<model::MusicModeEntry> musicModes;
    int builtInCount = 0;

private:
    int level_ = 0;
};

// Key results from the key worker, frames of the running key effects, and the
// game list.
class GameController final : public ColorSourceController {
public:
    using KeyResultHandler = std::function<void(int result)>;

    explicit GameController(EngineServices& services);

    // A key result: handed to the key-effect starter; anything but an integer is
    // ignored.
    void onKeyResult(const device::WorkerPayload& payload);
    // Who starts key effects for a key result (the timed effects).
    void setKeyResultHandler(KeyResultHandler handler) { keyResultHandler_ = std::move(handler); }
    // A frame of a running key effect: fanned out to the mode controllers.
    void onKeyEffectFrame(const model::SideColorSet& frame);

    std::vector<model::GameModel> gameList;
    bool isExistKeyMouseEffect = false;
    int builtInGameCount = 0;

private:
    KeyResultHandler keyResultHandler_;
};

class SceneController final : public ColorSourceController {
public:
    explicit SceneController(EngineServices& services);
    // The merged list: the built-in entries first (builtInCount of them), then the user's.
    std::vector<model::SceneModeEntry> sceneModes;
    int builtInCount = 0;
};

class ColorPresetController final : public ColorSourceController {
public:
    explicit ColorPresetController(EngineServices& services);
    std::vector<model::ColorPreset> presets;
};

class GamePreferencesController final : public ColorSourceController {
public:
    explicit GamePreferencesController(model::GamePreferencesStore& store);

    // entries := the stored game preferences.
    void reloadGamePreferences();
    // reloadGamePreferences, then autoGames := the entries marked as auto-games.
    void reloadAutoGames();

    std::vector<model::GamePreference> entries;
    std::vector<model::GamePreference> autoGames;

private:
    model::GamePreferencesStore& store_;
};

}  // namespace luxa::engine
