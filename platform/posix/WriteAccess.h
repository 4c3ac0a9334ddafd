#pragma once
// Whether this process may create files in a folder.

#include <filesystem>

namespace luxa::posix {

// Asked with the effective user and groups, as a file creation would be.
bool canWriteInto(const std::filesystem::path& folder);

}  // namespace luxa::posix
