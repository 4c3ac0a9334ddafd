/*
 * Decides whether to warn that the program's folder is protected, and carries out the elevated
 * restart that the warning offers. The check stops at the first reason not to warn: already shown,
 * location not protected, already elevated or no answer about elevation.
 */
#include "shell/elevation/AdminLocation.h"

#include <array>

#include "model/DebugPrint.h"
#ifndef _WIN32
#include "posix/WriteAccess.h"
#endif

namespace luxa::shell {

namespace fs = std::filesystem;

bool isProtectedWindowsFolder(std::string_view currentDir) {
    static constexpr std::array<std::string_view, 3> kFolders{"C:\\Program Files", "C:\\Windows", "C:\\ProgramData"};
    for (std::string_view folder : kFolders) {
        // A match anywhere in the path counts, so "C:\\Program Files (x86)\\App" is caught by the
        // first entry.
        if (currentDir.find(folder) != std::string_view::npos) return true;
    }
    return false;
}

bool isProtectedLocation(const fs::path& currentDir) {
#ifdef _WIN32
    return isProtectedWindowsFolder(currentDir.string());
#else
    std::error_code error;
    const fs::path user = currentDir / "user";
    // With the error code, a failed lookup counts as "no such folder" instead of throwing, and the
    // current directory is tested.
    return !posix::canWriteInto(fs::is_directory(user, error) ? user : currentDir);
#endif
}

void AdminLocationCheck::checkAdminLocation() {
    if (shown_) return;
    if (!parts_.isProtectedLocation || !parts_.isProtectedLocation()) return;
    try {
        if (parts_.elevation.isElevated()) return;
    } catch (const std::exception& e) {
        // Without an answer the tip would be a guess.
        model::debugPrint(std::string("administrator check failed: ") + e.what());
        // shown_ is still false here, so a later check asks again.
        return;
    }
    showAdminTip();
}

void AdminLocationCheck::showAdminTip() {
    // Set before the prompt is called, so a check made while it opens returns at once.
    shown_ = true;
    parts_.prompts.showAdminTip([this] { restartElevated(); });
}

void AdminLocationCheck::restartElevated() {
    // The qualifier is needed: inside the class, the plain name finds this member instead of the
    // free function.
    if (shell::restartElevated(parts_.elevation, parts_.executable, parts_.timers, parts_.exitApp)) return;
    parts_.prompts.closeOwnDialog();
    parts_.prompts.showNotice(parts_.translate("gameRestApp"), parts_.translate("elevatedRestartUnavailable"));
}

}  // namespace luxa::shell
