#pragma once
// The music-sync switch of the screen modes (the sync page's, reused by the game
// page with its own mode and preference): the flag shown, and what a toggle does
// to the preferences and the engine.

#include <functional>
#include <string>

namespace luxa::engine {
class SyncMovieGameModeController;
}

namespace luxa::pages {

class MusicSyncSwitchState {
public:
    // `store` keeps the choice (the mode's preference); `modeName` is "SYNC" or "GAME".
    MusicSyncSwitchState(std::string modeName, std::function<void(bool)> store)
        : modeName_(std::move(modeName)), store_(std::move(store)) {}

    bool on() const { return on_; }
    // The shown flag only (values loaded from settings or preferences).
    void show(bool on) { on_ = on; }
    // A toggle by the user: stored, the mode's music sync set in the engine
    // (which resumes or pauses the audio worker), shown.
    void toggle(bool on, engine::SyncMovieGameModeController* controller);

private:
    std::string modeName_;
    std::function<void(bool)> store_;
    bool on_ = false;
};

}  // namespace luxa::pages
