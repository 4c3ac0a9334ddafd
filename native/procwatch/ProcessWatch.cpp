// procwatch: running executables and executable icons.
//
// Texts cross the boundary as NUL-terminated UTF-8; every text returned is
// allocated with malloc, the task allocator of this platform, and freed by the
// caller with free.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "DesktopIcon.h"
#include "files/DurableFiles.h"
#include "PlaceholderIcon.h"
#include "ProcessList.h"

#define PROCWATCH_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

char* copyText(const std::string& text) {
    auto* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

// `names`: executable file names joined by two backslashes. Returns those that
// belong to running processes, spelled as requested and joined by single
// backslashes ("" when none or `names` is null); null only when out of memory.
PROCWATCH_EXPORT char* findProcessExe(const char* names) {
    try {
        if (names == nullptr) return copyText("");
        return copyText(procwatch::findRequested(names, procwatch::runningExeNames()));
    } catch (...) {
        return nullptr;
    }
}

// Writes the icon of the executable at `exePath` into the existing folder
// `folder` (a folder, not a link to one) and returns the icon file's full path; null when it cannot be
// written. The icon is that of an installed desktop entry launching the
// executable when there is one (DesktopIcon.h), else a placeholder picture.
PROCWATCH_EXPORT char* saveExeFileIcon(const char* exePath, const char* folder) {
    try {
        if (exePath == nullptr || folder == nullptr || *folder == '\0') return nullptr;
        std::error_code ec;
        // The folder itself: a link in its place would take the icon elsewhere.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) return nullptr;
        const std::filesystem::path path = procwatch::iconPathFor(exePath, folder);
        const std::optional<std::string> icon =
            procwatch::desktopIconPng(exePath, procwatch::IconSearchPlaces::fromEnvironment());
        const std::string bytes = icon ? *icon
                                       : std::string(reinterpret_cast<const char*>(procwatch::kPlaceholderIconPng),
                                                     sizeof(procwatch::kPlaceholderIconPng));
        // Through a temporary file renamed into place: whatever lies at the
        // icon's name (a link too) is replaced, never written through.
        luxa::files::writeFileAtomically(path, bytes);
        return copyText(path.string());
    } catch (...) {
        return nullptr;
    }
}
