#pragma once
// The main thread's mode controllers, looked up by name, and the colour sources
// they are built over.
//
// Construction creates the sources and the four controllers in the order
// SyncMovieGameModeController, MusicModeController, SceneModeController,
// ColorModeController; the sync controller is registered with the screen, music
// and game sources, the music controller with the music source. The sources
// listen to their workers from their creation on: "MusicController" on the audio
// worker, "GameController" on the key worker, and "SynController" on the screen
// worker once the sync controller exists.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/controllers/ModeControllers.h"
#include "engine/controllers/Sources.h"
#include "engine/router/SyncMovieGameModeController.h"

namespace luxa::engine {

class ModeControllerRegistry {
public:
    // `services` must stay valid for the registry's lifetime; all of its members
    // must be set except captureAreas.
    explicit ModeControllerRegistry(EngineServices services);
    ModeControllerRegistry(const ModeControllerRegistry&) = delete;
    ModeControllerRegistry& operator=(const ModeControllerRegistry&) = delete;

    // The main thread's registry, made on first use over the services given to
    // install(); throws std::logic_error when nothing was installed.
    static ModeControllerRegistry& instance();
    // Throws std::logic_error once instance() has built the registry.
    static void install(EngineServices services);

    // The controller registered under `name`, or null.
    ModeController* findModeController(const std::string& name) const;
    const std::vector<std::pair<std::string, std::shared_ptr<ModeController>>>& controllers() const {
        return controllers_;
    }

    SyncMovieGameModeController& syncMovieGame() { return *syncMovieGame_; }
    MusicModeController& musicMode() { return *musicMode_; }
    SceneModeController& sceneMode() { return *sceneMode_; }
    ColorModeController& colorMode() { return *colorMode_; }

    SynController& synController() { return syn_; }
    MusicController& musicController() { return music_; }
    GameController& gameController() { return game_; }
    SceneController& sceneController() { return scenes_; }
    ColorPresetController& colorPresetController() { return presets_; }

    // Follows a change of the linked state. Leaving it: the group's effects stop,
    // the sync and colour controllers stop the current effects and the music and
    // scene controllers restart the products' own effects. Entering it: every
    // product's key, scene and music effect stops. The same state twice does
    // nothing the second time.
    void syncLinkMode();
    bool linkedCopy() const { return linkedCopy_; }

    EngineServices& services() { return services_; }

private:
    EngineServices services_;
    bool linkedCopy_ = false;
    // Sources first: the controllers refer to them.
    SynController syn_;
    GameController game_;
    MusicController music_;
    SceneController scenes_;
    ColorPresetController presets_;
    std::vector<std::pair<std::string, std::shared_ptr<ModeController>>> controllers_;
    std::shared_ptr<SyncMovieGameModeController> syncMovieGame_;
    std::shared_ptr<MusicModeController> musicMode_;
    std::shared_ptr<SceneModeController> sceneMode_;
    std::shared_ptr<ColorModeController> colorMode_;
};

}  // namespace luxa::engine
