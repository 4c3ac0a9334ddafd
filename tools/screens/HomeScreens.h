#pragma once
// The home page (for a light bar and for a wireless manager) and the splash.

#include <QString>

namespace luxa::screens {

// Writes the screens into `folder`; the number that failed.
int renderHomeScreens(const QString& folder);

}  // namespace luxa::screens
