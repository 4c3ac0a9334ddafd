#pragma once

#include "FrameScreen.h"

namespace luxa::screens {

// The sub-device area page (found, bound and unassigned sub-devices, a loading
// dialog, the failure dialog), the special tab with two products and the
// light-bar page, each under the home page's special tab inside a main frame
// drawn by `frameScreen`; the number of screens that failed.
int renderSpecialScreens(const FrameScreen& frameScreen);

}  // namespace luxa::screens
