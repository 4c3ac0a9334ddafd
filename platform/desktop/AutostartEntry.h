#pragma once
// Where the start-at-login entry of a program lives, and whether a change of it
// took place. The `bootentry` library writes and removes the entry without
// reporting a result; the caller compares what it finds before and after.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace luxa::autostart {

// $XDG_CONFIG_HOME/autostart/<name>.desktop (XDG_CONFIG_HOME when absolute,
// else $HOME/.config); nothing when neither variable names a folder.
std::optional<std::filesystem::path> entryPath(const std::string& name);

// Tells one file from another: the entry is replaced by a rename, so a new
// write shows as a new identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
// Nothing when no file is there.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);

}  // namespace luxa::autostart
