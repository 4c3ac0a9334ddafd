#pragma once
// The game page, the game key page with an open binding editor and both pickers.

#include "FrameScreen.h"

namespace luxa::screens {

// Each screen is drawn inside a main frame by `frameScreen`, the game page under
// the home page's game tab.
void renderGameScreens(const FrameScreen& frameScreen);

}  // namespace luxa::screens
