#pragma once
// Reads, appends and creations of the user's files that never go through a
// symbolic link: a link left in the user folder (dangling, or pointing out of
// it) must not make the program read, create or grow a file somewhere else.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace luxa::files {

// The whole content of the regular file at `path`. Throws std::runtime_error
// naming the file and the reason when it cannot be read: missing, a link, a
// folder or anything else but a regular file, or no permission.
std::string readRegularFile(const std::filesystem::path& path);

// Appends `content` to `path`, creating the file (rw-r--r--) when nothing is
// there. A link at `path` is refused (an error), never followed.
std::error_code appendToFile(const std::filesystem::path& path, std::string_view content);

// Creates an empty file at `path` when nothing is there; a link there, even a
// dangling one, counts as something and is left alone. No error when the
// path is taken.
std::error_code createFileIfMissing(const std::filesystem::path& path);

}  // namespace luxa::files
