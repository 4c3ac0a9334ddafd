#pragma once
// The colour, sync, movie and white pages for a light bar, the linked group and
// a wireless manager with sub-devices.

#include <QString>

#include "shell/page/LanguageState.h"
#include "time/Scheduler.h"

namespace luxa::screens {

// Writes "modes-<page>-<device>.png" into `folder`; the number that failed.
int renderModeScreens(const QString& folder, shell::LanguageState& language, Scheduler& scheduler);

}  // namespace luxa::screens
