#pragma once
// What tells one state of a file from another without reading it: which file it
// is (device and inode: a save renames a new file over the old one), its size and
// its modification time to the nanosecond. A reader that polls a file keeps the
// stamp of what it read last and reads again only when the stamp differs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace luxa::files {

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of what is at `path` (a link itself, not what it points at);
// nothing when nothing is there or it cannot be looked at.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);

// Polls one file: changed() is true at the first look and whenever the stamp
// differs from the one seen at the previous look. Take the look before reading
// the file, so that a change during the read shows at the next look.
class FileChangeWatch {
public:
    explicit FileChangeWatch(std::filesystem::path path) : path_(std::move(path)) {}

    bool changed();
    // The next look counts as the first again (what was read could not be used).
    void forget() { looked_ = false; }

private:
    std::filesystem::path path_;
    bool looked_ = false;
    std::optional<FileStamp> last_;
};

}  // namespace luxa::files
