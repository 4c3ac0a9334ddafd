#pragma once
// The home page (for a light bar and for a wireless manager) and the splash.

#include "FrameScreen.h"

namespace luxa::screens {

// The home page inside a main frame drawn by `frameScreen`, and the splash alone;
// the number of screens that failed.
int renderHomeScreens(const FrameScreen& frameScreen);

}  // namespace luxa::screens
