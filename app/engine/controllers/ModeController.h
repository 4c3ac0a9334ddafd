#pragma once
// Mode controllers and the colour sources that feed them.
//
// A colour source receives data from a worker thread (screen colours, the audio
// level, key results) or holds stored lists; a mode controller consumes that data
// for one family of modes. Every source keeps, in insertion order, the mode
// controllers that want its data and hands each item on (its fan-out).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/EngineServices.h"
#include "model/RgbColor.h"
#include "model/SideColorSet.h"

namespace luxa::engine {

// Source names, which are also the listener names on the workers.
inline constexpr const char* kSynControllerName = "SynController";
inline constexpr const char* kMusicControllerName = "MusicController";
inline constexpr const char* kGameControllerName = "GameController";

// Registry names of the four mode controllers.
inline constexpr const char* kSyncMovieGameModeControllerName = "SyncMovieGameModeController";
inline constexpr const char* kMusicModeControllerName = "MusicModeController";
inline constexpr const char* kSceneModeControllerName = "SceneModeController";
inline constexpr const char* kColorModeControllerName = "ColorModeController";

// The screen colours cut into the lists of the four layouts (multiGrid,
// movie_16_9, movie_21_9, movie_4_3).
using ScreenLayoutLists = std::vector<std::vector<model::RgbColor>>;

// One item of a source's fan-out: an audio level, the screen's layout lists or a
// key-effect frame.
using SourceItem = std::variant<std::monostate, int, ScreenLayoutLists, model::SideColorSet>;

class ModeController {
public:
    enum class Kind { syncMovieGame, music, scene, color };

    ModeController(EngineServices& services, Kind kind) : services_(services), kind_(kind) {}
    virtual ~ModeController() = default;
    ModeController(const ModeController&) = delete;
    ModeController& operator=(const ModeController&) = delete;

    Kind kind() const { return kind_; }
    EngineServices& services() const { return services_; }

    // Data from a source; `keyName` is the source's name. Does nothing here.
    virtual void callBackColorRgbList(const std::string& keyName, const SourceItem& message) {
        (void)keyName;
        (void)message;
    }
    virtual void resumeEffects() {}
    // The target attribute's mode key := modeKey; nothing is stopped, and while
    // linked the products keep their own keys.
    virtual void setModeKey(const std::string& modeKey);

protected:
    EngineServices& services_;

private:
    Kind kind_;
};

class MusicController;

class ColorSourceController {
public:
    using PageListener = std::function<void(const std::string& event)>;
    using ControllerList = std::vector<std::pair<std::string, std::shared_ptr<ModeController>>>;

    explicit ColorSourceController(std::string name) : name_(std::move(name)) {}
    virtual ~ColorSourceController() = default;
    ColorSourceController(const ColorSourceController&) = delete;
    ColorSourceController& operator=(const ColorSourceController&) = delete;

    const std::string& name() const { return name_; }
    // Puts the controller under `name`; one of the same name is replaced in place.
    void addModeController(const std::string& name, std::shared_ptr<ModeController> controller);
    // Takes the controller under `name` out; nothing when there is none.
    void removeModeController(const std::string& name);
    const ControllerList& controllers() const { return controllers_; }

    // Pages register by name to be told of the source's events.
    void addPage(const std::string& pageName, PageListener listener);
    void removePage(const std::string& pageName);
    void notifyPages(const std::string& event) const;

protected:
    // Hands the item to every controller in order: a music mode controller pushes
    // the level into the music effects, scene and colour controllers are skipped,
    // every other controller gets callBackColorRgbList(name(), item).
    void fanOut(const SourceItem& item) const;

private:
    std::string name_;
    ControllerList controllers_;
    std::vector<std::pair<std::string, PageListener>> pages_;
};

// addModeController as a free operation.
inline void addModeController(ColorSourceController& source, const std::string& name,
                              std::shared_ptr<ModeController> controller) {
    source.addModeController(name, std::move(controller));
}

}  // namespace luxa::engine
