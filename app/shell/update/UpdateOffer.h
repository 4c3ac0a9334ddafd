#pragma once
// What an update offer shows, by the update level and whether the installer is
// already downloaded.
//
//   installer   title            content              refuse        accept
//   missing     "updateVersion"  "checkVersion"       "noUpdate"    "downloadInstaller" -> download
//   present     "installer"      "installerComplete"  "noInstall"   "install"           -> install
//
// mustUpdate adds "mustInstallTip" to the content and its refusal closes the
// program. silentUpdate downloads a missing installer without asking and then
// offers it like a normal update: nothing is ever installed without the user.

#include <cstdint>
#include <string>

#include "shell/ui/ThemeColours.h"
#include "shell/update/UpdateTypes.h"

namespace luxa::shell {

inline constexpr std::uint32_t kRefuseButtonColour = theme::kFaintButton;
inline constexpr std::uint32_t kAcceptButtonColour = theme::kAccent;

struct UpdateOffer {
    enum class Kind { none, dialog, silentDownload };
    enum class Accept { download, install };

    Kind kind = Kind::none;
    std::string titleKey;
    std::string contentKey;
    bool mustInstallTip = false;  // content + "\n " + "mustInstallTip"
    std::string refuseKey;
    std::string acceptKey;
    Accept accept = Accept::download;
    bool refusalExits = false;
};

UpdateOffer updateOfferFor(bool needUpdate, AppUpdateLevelEnum level, bool installerPresent);

}  // namespace luxa::shell
