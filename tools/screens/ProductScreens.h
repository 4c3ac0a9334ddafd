#pragma once

#include "FrameScreen.h"

namespace luxa::screens {

// The product selection page: empty with the status text, with one device and with
// two devices and the linkage tile, inside a main frame drawn by `frameScreen`.
void renderProductScreens(const FrameScreen& frameScreen);

}  // namespace luxa::screens
