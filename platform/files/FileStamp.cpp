/*
 * Takes a stamp with a single lstat call and compares it with the one from the previous look.
 */
#include "files/FileStamp.h"

#include <sys/stat.h>

namespace luxa::files {

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

bool FileChangeWatch::changed() {
    std::optional<FileStamp> now = stampOf(path_);
    // A missing file takes part as nullopt: its disappearance counts as a change once, then
    // nullopt equals nullopt until something is there again.
    const bool differs = !looked_ || now != last_;
    looked_ = true;
    last_ = now;
    return differs;
}

}  // namespace luxa::files
