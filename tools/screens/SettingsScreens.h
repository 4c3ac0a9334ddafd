#pragma once
// The settings home's four tabs with fixture data: the general preferences with
// the tray question, the game preferences with two games, the version page in
// each status and the about page.

#include <QString>

#include "FrameScreen.h"

namespace luxa::screens {

// Each screen is the settings top page inside a main frame drawn by
// `frameScreen`, over settings written into `workFolder`.
void renderSettingsScreens(const QString& workFolder, const FrameScreen& frameScreen);

}  // namespace luxa::screens
