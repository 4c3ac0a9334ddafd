/*
 * Keeps one aspect index in step across the engine's capture layout, the current device's movie
 * settings and the preferences. Showing the page sets the mode, restarts the sources and then
 * loads the index; closing it stops the features. A loaded index goes through selectMovieAspect
 * just like a user's pick, so both get the same range check and are written back. Services that
 * are null are skipped.
 */
#include "pages/modes/MoviePageState.h"

#include "engine/router/SyncMovieGameModeController.h"
#include "model/ModeAttribute.h"
#include "model/ProductManager.h"

namespace luxa::pages {

using model::ScreenCaptureColorModeEmun;

const std::array<MovieAspect, model::kMovieAspectCount>& MoviePageState::aspects() {
    // The position in this list is the number that gets stored, so reordering the entries would
    // change what saved choices mean.
    static const std::array<MovieAspect, model::kMovieAspectCount> list{{
        {"16:9", ScreenCaptureColorModeEmun::movie_16_9, 425},
        {"21:9", ScreenCaptureColorModeEmun::movie_21_9, 520},
        {"4:3", ScreenCaptureColorModeEmun::movie_4_3, 290},
    }};
    return list;
}

MoviePageState::MoviePageState(shell::LanguageState& language, Scheduler& scheduler, ModePageServices services)
    : BasePageState("MoviePageState", language, scheduler), services_(services) {}

void MoviePageState::onShowPage() {
    if (auto* controller = services_.syncMovieGame()) {
        controller->setModeKey(model::kModeMovie);
        controller->restartSources();
    }
    loadMovieParams();
}

void MoviePageState::onClosePage() {
    if (auto* controller = services_.syncMovieGame()) controller->stopFeatures();
}

void MoviePageState::loadMovieParams() {
    model::ModeAttribute* attribute = services_.products() != nullptr ? services_.products()->currentModeAttribute() : nullptr;
    int index = 0;
    // The device's own index wins once its flag is cleared; until then, or without a device, the
    // preferences supply it, and 0 stands if they are missing too.
    if (attribute != nullptr && !attribute->movieSettings.reloadFromConfig) {
        index = attribute->movieSettings.movieScreenIndex;
    } else {
        if (auto* prefs = services_.preferences()) index = prefs->getMovieScreenIndex();
        if (attribute != nullptr) attribute->movieSettings.reloadFromConfig = false;
    }
    selectMovieAspect(index);
}

void MoviePageState::selectMovieAspect(int index) {
    // Keeps the aspects() lookup below in range: with three entries, both -1 and 3 become 0.
    if (index < 0 || static_cast<std::size_t>(index) >= aspects().size()) index = 0;
    aspectIndex_ = index;
    if (auto* controller = services_.syncMovieGame()) {
        controller->setCaptureLayout(model::kModeMovie, aspects()[static_cast<std::size_t>(index)].layout);
    }
    if (services_.products() != nullptr) {
        if (model::ModeAttribute* attribute = services_.products()->currentModeAttribute()) {
            attribute->movieSettings.movieScreenIndex = index;
        }
    }
    if (auto* prefs = services_.preferences()) prefs->saveMovieScreenIndex(index);
    refreshIfMounted();
}

}  // namespace luxa::pages
