/*
 * Carries a toggle through in order: the choice is stored first, then the controller, then the
 * shown flag.
 */
#include "pages/modes/MusicSyncSwitchState.h"

#include "engine/router/SyncMovieGameModeController.h"

namespace luxa::pages {

void MusicSyncSwitchState::toggle(bool on, engine::SyncMovieGameModeController* controller) {
    if (store_) store_(on);
    if (controller != nullptr) controller->setMusicSync(modeName_, on);
    on_ = on;
}

}  // namespace luxa::pages
