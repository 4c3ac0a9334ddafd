#pragma once
// The lighting steps pages share, over the main thread's mode controller
// registry.


namespace luxa::engine {
class ModeControllerRegistry;
}

namespace luxa::pages {

// This thread's registry, or null when the program's engine is not installed
// (screens drawn from fixtures, tests of one page).
engine::ModeControllerRegistry* lightingEngine();

// Screen, music and key sources stop for sync, movie and game.
void stopScreenFeatures();

}  // namespace luxa::pages
