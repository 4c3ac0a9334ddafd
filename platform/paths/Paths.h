#pragma once
// Where LUXA finds its own files and keeps the user's.

#include <filesystem>

namespace luxa::paths {

// The running executable's own file.
std::filesystem::path executablePath();

// The folder that holds the running executable (not the current directory).
std::filesystem::path executableDir();

// The module and shipped files live in "data" beside the executable.
std::filesystem::path dataDir();

// Shipped assets (default configuration files and images): data/assets beside the
// executable.
std::filesystem::path assetDir();

// The user's folder: the current directory plus "user". Not created here.
std::filesystem::path userDir();

// Creates the user folder when missing and returns it; throws
// std::filesystem::filesystem_error when it cannot be created.
std::filesystem::path ensureUserDir();

}  // namespace luxa::paths
