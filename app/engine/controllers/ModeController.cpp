/*
 * Keeps a colour source's named mode controllers and page listeners in insertion order and passes
 * items and events on to them. Registering a known name again swaps the entry where it stands, so
 * the order of delivery stays the same. A change made during a delivery counts from the next one
 * on.
 */
#include "engine/controllers/ModeController.h"

#include "engine/controllers/ModeControllers.h"
#include "model/ProductManager.h"

namespace luxa::engine {

void ModeController::setModeKey(const std::string& modeKey) {
    // Without a current attribute the key is dropped silently.
    if (model::ModeAttribute* target = services_.products->currentModeAttribute()) target->modeKey = modeKey;
}

void ColorSourceController::addModeController(const std::string& name, std::shared_ptr<ModeController> controller) {
    for (auto& entry : controllers_) {
        if (entry.first == name) {
            entry.second = std::move(controller);
            return;
        }
    }
    controllers_.emplace_back(name, std::move(controller));
}

void ColorSourceController::removeModeController(const std::string& name) {
    std::erase_if(controllers_, [&name](const auto& entry) { return entry.first == name; });
}

void ColorSourceController::addPage(const std::string& pageName, PageListener listener) {
    for (auto& entry : pages_) {
        if (entry.first == pageName) {
            entry.second = std::move(listener);
            return;
        }
    }
    pages_.emplace_back(pageName, std::move(listener));
}

void ColorSourceController::removePage(const std::string& pageName) {
    std::erase_if(pages_, [&pageName](const auto& entry) { return entry.first == pageName; });
}

void ColorSourceController::notifyPages(const std::string& event) const {
    // A listener removed during this walk is still called in this round.
    const auto pages = pages_;  // a listener may register or remove pages
    for (const auto& [name, listener] : pages) {
        if (listener) listener(event);
    }
}

void ColorSourceController::fanOut(const SourceItem& item) const {
    // A controller may replace entries of this map while it runs (a page that
    // registers its own controller), so the walk goes over a copy.
    const ControllerList controllers = controllers_;
    // The copied shared pointers also keep a controller alive until the walk ends, even if it is
    // taken out meanwhile.
    for (const auto& [name, controller] : controllers) {
        if (!controller) continue;
        switch (controller->kind()) {
            case ModeController::Kind::music: {
                // The cast has no runtime check and relies on the kind being music just for
                // MusicModeController. The item is not passed on here: the level is read from the
                // music source, which must have stored it before fanning out.
                auto& music = static_cast<MusicModeController&>(*controller);
                pushMusicLevelToEffects(music.services(), music.musicController());
                break;
            }
            case ModeController::Kind::scene:
            case ModeController::Kind::color: break;
            case ModeController::Kind::syncMovieGame: controller->callBackColorRgbList(name_, item); break;
        }
    }
}

}  // namespace luxa::engine
