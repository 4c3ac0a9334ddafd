#pragma once
// The colour, sync, movie and white pages for a light bar, the linked group and
// a wireless manager with sub-devices.

#include "FrameScreen.h"

namespace luxa::screens {

// The screens "modes-<page>-<device>", each page under its tab of the home page
// inside a main frame drawn by `frameScreen`.
void renderModeScreens(const FrameScreen& frameScreen);

}  // namespace luxa::screens
