#pragma once

#include <QString>

namespace luxa::screens {

// The product selection page: empty with the status text, with one device and with
// two devices and the linkage tile. Returns the number of screens that failed.
int renderProductScreens(const QString& folder);

}  // namespace luxa::screens
