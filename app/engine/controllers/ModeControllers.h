#pragma once
// The music, scene and colour mode controllers.

#include <string>
#include <vector>

#include "engine/controllers/Sources.h"

namespace luxa::engine {

class MusicModeController final : public ModeController {
public:
    MusicModeController(EngineServices& services, MusicController& music)
        : ModeController(services, Kind::music), music_(music) {}

    MusicController& musicController() { return music_; }
    // Restarts the music effects of the products in music mode.
    void resumeEffects() override;
    // Resumes or pauses the audio worker as the modes ask.
    void checkMusicModeActive();

private:
    MusicController& music_;
};

class SceneModeController final : public ModeController {
public:
    SceneModeController(EngineServices& services, SceneController& scenes)
        : ModeController(services, Kind::scene), scenes_(scenes) {}

    SceneController& sceneController() { return scenes_; }
    void resumeEffects() override;

private:
    SceneController& scenes_;
};

class ColorModeController final : public ModeController {
public:
    ColorModeController(EngineServices& services, ColorPresetController& presets)
        : ModeController(services, Kind::color), presets_(presets) {}

    ColorPresetController& presetController() { return presets_; }
    // The colour mode runs no effect: stops the current ones.
    void resumeEffects() override;
    // The preset as the flat colour list of the device.
    std::vector<model::RgbColor> presetColorsForDevice(const std::string& deviceId, model::ColorPreset& preset);
    // The preset list := the user's stored presets, in order.
    void reloadPresets();

private:
    ColorPresetController& presets_;
};

// Every music effect (the linked group's while linked, else every connected
// product's) gets the music controller's last level.
void pushMusicLevelToEffects(EngineServices& services, const MusicController& music);

}  // namespace luxa::engine
