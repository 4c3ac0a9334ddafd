// bootentry: the program starts at login.
//
// newShortcuts(folder, name) writes the autostart entry "<name>.desktop" that
// starts the running executable (found through /proc/self/exe, never taken
// from the caller) in `folder`; removeLnkFile(name) removes it. Both texts are
// NUL-terminated UTF-8 owned by the caller. Neither returns a result: the caller
// looks at the entry to learn whether the change took place. Nothing escapes
// as an exception.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "DesktopEntry.h"

#define BOOTENTRY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::optional<std::filesystem::path> entryPath(const char* name) {
    if (name == nullptr || !bootentry::isSafeEntryName(name)) return std::nullopt;
    const auto folder = bootentry::autostartFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!folder) return std::nullopt;
    return *folder / (std::string(name) + ".desktop");
}

}  // namespace

BOOTENTRY_EXPORT void newShortcuts(const char* folder, const char* name) {
    try {
        if (folder == nullptr || *folder != '/') return;
        const auto path = entryPath(name);
        if (!path) return;
        std::error_code ec;
        const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec || executable.empty()) return;
        std::filesystem::create_directories(path->parent_path(), ec);
        if (ec) return;
        const auto text = bootentry::desktopEntryText(name, executable, folder);
        if (!text) return;
        bootentry::writeAtomically(*path, *text);
    } catch (...) {
    }
}

BOOTENTRY_EXPORT void removeLnkFile(const char* name) {
    try {
        const auto path = entryPath(name);
        if (!path) return;
        std::error_code ec;
        std::filesystem::remove(*path, ec);
    } catch (...) {
    }
}
