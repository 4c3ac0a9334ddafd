#pragma once
// The values the update check and the installer download pass around.

#include <string>
#include <string_view>

namespace luxa::shell {

// What the update service is doing. A check does not set it back to finish:
// only a download's end does.
enum class AppUpdateStatusEnum { finish, checkVersion, loading };

// How urgently the offered version must be installed, by its index in the
// version file's "updateLevel".
enum class AppUpdateLevelEnum { normalUpdate, mustUpdate, silentUpdate };

// The result of a check as the version page shows it; the name of each value is
// its text key.
enum class UpdateTipEnum { alreadyUpdate, loading, newVersionUpdate, checkFailed };

std::string_view textKey(UpdateTipEnum tip);

// How one fetch of the version file ended.
enum class CheckOutcome {
    newerVersion,  // a strictly newer version is offered
    noUpdate,      // the file was read; nothing newer
    failed,        // no answer, not 200, or an unreadable answer
};

struct VersionInfo {
    std::string version;
    std::string installUrl;
    AppUpdateLevelEnum updateLevel = AppUpdateLevelEnum::normalUpdate;
    bool needUpdate = false;
};

}  // namespace luxa::shell
