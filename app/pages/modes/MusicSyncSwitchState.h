#pragma once
// The music-sync switch of the screen modes (the sync page's and the game
// page's, each with its own preference and mode): the flag shown, and what a
// toggle does to the preferences and the engine.

#include <functional>

namespace luxa::pages {

class MusicSyncSwitchState {
public:
    // `store` keeps the choice (the mode's preference) and returns what is stored
    // afterwards: the old value when the save did not reach the disk. `apply` sets
    // the mode's music sync in the engine (which resumes or pauses the audio
    // worker). Either may be empty.
    MusicSyncSwitchState(std::function<bool(bool)> store, std::function<void(bool)> apply)
        : store_(std::move(store)), apply_(std::move(apply)) {}

    bool on() const { return on_; }
    // The shown flag only (values loaded from settings or preferences).
    void show(bool on) { on_ = on; }
    // A toggle by the user: stored, then what is stored is applied and shown, so
    // a switch whose save failed shows (and runs) what the file still says.
    void toggle(bool on) {
        const bool stored = store_ ? store_(on) : on;
        if (apply_) apply_(stored);
        on_ = stored;
    }

private:
    std::function<bool(bool)> store_;
    std::function<void(bool)> apply_;
    bool on_ = false;
};

}  // namespace luxa::pages
