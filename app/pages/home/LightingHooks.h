#pragma once
// The lighting steps the shell's pages take when a mode page is shown or left,
// over the main thread's mode controller registry. Until the mode pages have
// their own, their stand-ins take these, so every mode already drives the lights.

#include <string>

namespace luxa::engine {
class ModeControllerRegistry;
}

namespace luxa::pages {

// This thread's registry, or null when the program's engine is not installed
// (screens drawn from fixtures, tests of one page).
engine::ModeControllerRegistry* lightingEngine();

// Screen, music and key sources stop for sync, movie and game.
void stopScreenFeatures();

// What showing (leaving) the mode page called `pageName` does to the lights:
// its mode key on the linked group or the current product, and the sources
// restarted. Nothing for other pages.
void enterModeOfPage(const std::string& pageName);
void leaveModeOfPage(const std::string& pageName);

}  // namespace luxa::pages
