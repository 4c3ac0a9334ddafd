#pragma once

#include <QString>

namespace luxa::screens {

// The sub-device area page (found, bound and unassigned sub-devices, a loading
// dialog, the failure dialog), the special tab with two products and the
// light-bar page; the number of screens that could not be written.
int renderSpecialScreens(const QString& folder);

}  // namespace luxa::screens
