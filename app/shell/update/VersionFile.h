#pragma once
// The version file on the update host: a UTF-8 JSON object
//   {"version": "1.3.0", "installUrl": "/LUXAInstall.exe", "updateLevel": 0}

#include <optional>
#include <string>
#include <string_view>

#include "shell/update/UpdateTypes.h"

namespace luxa::shell {

struct VersionFile {
    std::string version;
    std::string installUrl;
    // Absent when "updateLevel" is an integer that names no level: the level of
    // the previous check stays.
    std::optional<AppUpdateLevelEnum> updateLevel;
};

struct VersionFileResult {
    std::optional<VersionFile> file;
    std::string error;  // why there is no file
};

// Reads the whole answer. An empty body, bytes that are not UTF-8, JSON that is
// not an object, or a key that is missing or of the wrong type (texts for
// "version" and "installUrl", an integer for "updateLevel") give an error and no
// part of the answer.
VersionFileResult parseVersionFile(std::string_view body);

// `info` with the answer applied; needUpdate says whether `file` offers a
// version strictly newer than `runningVersion`.
VersionInfo applyVersionFile(VersionInfo info, const VersionFile& file, std::string_view runningVersion);

}  // namespace luxa::shell
