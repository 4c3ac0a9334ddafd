#pragma once
// The update host and the key installers must be signed with.
//
// Both are settings of the build (LUXA_UPDATE_ORIGIN and
// LUXA_INSTALLER_SIGNING_KEY, see cmake/LuxaUpdateSettings.cmake), compiled in;
// they are deliberately not user settings, so no switch or file can point the
// program at another host or make it trust another key. Tests construct the
// update service with their own.

#include <string>

#include "shell/update/ReleaseSettings.h"

namespace luxa::shell {

struct UpdateSettings {
    std::string origin = kUpdateOrigin;
    std::string signingKey = kInstallerSigningKey;
};

}  // namespace luxa::shell
