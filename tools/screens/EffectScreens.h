#pragma once
// The music and scene lists (with and without the add card) and both editors.

#include "FrameScreen.h"

namespace luxa::screens {

// Each screen is drawn inside a main frame by `frameScreen`, the lists under the
// home page's music and scene tabs.
void renderEffectScreens(const FrameScreen& frameScreen);

}  // namespace luxa::screens
