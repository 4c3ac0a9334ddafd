/*
 * Derives the entry's path from environment variables alone and a file's identity from its
 * metadata, keeping no state between calls.
 */
#include "desktop/AutostartEntry.h"

#include <sys/stat.h>

#include <cstdlib>

namespace luxa::autostart {

std::optional<std::filesystem::path> entryPath(const std::string& name) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path folder;
    // An empty or relative value is passed over, and HOME is then tried under the same rule.
    if (config != nullptr && *config == '/') {
        folder = std::filesystem::path(config) / "autostart";
    } else if (home != nullptr && *home == '/') {
        folder = std::filesystem::path(home) / ".config" / "autostart";
    } else {
        return std::nullopt;
    }
    return folder / (name + ".desktop");
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link gives its own identity.
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace luxa::autostart
