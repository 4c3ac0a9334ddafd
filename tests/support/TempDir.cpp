/*
 * Creates a uniquely named folder under the system's temporary directory and deletes its whole
 * tree on destruction, or switches the process's current directory and restores it; both
 * destructors discard file system errors instead of throwing.
 */
#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace luxa::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "luxa-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

ScopedCurrentDir::ScopedCurrentDir(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }

ScopedCurrentDir::~ScopedCurrentDir() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

}  // namespace luxa::test
