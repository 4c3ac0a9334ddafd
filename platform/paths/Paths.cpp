/*
 * Works out the program's folders by asking the system for the executable's path and appending
 * fixed names. The user folder starts from the current directory instead, so its answer follows a
 * change of directory. Nothing is cached, and only ensureUserDir touches the disk to create
 * something.
 */
#include "paths/Paths.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace luxa::paths {

namespace fs = std::filesystem;

fs::path executablePath() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) throw fs::filesystem_error("cannot read the executable's path", std::error_code(GetLastError(), std::system_category()));
        // A result as long as the buffer means the path was cut off, so the buffer doubles, from
        // 260 to 520 characters, and the call is repeated.
        if (n < buffer.size()) {
            buffer.resize(n);
            return fs::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) throw fs::filesystem_error("cannot read the executable's path", "/proc/self/exe", error);
    return exe;
#endif
}

fs::path executableDir() { return executablePath().parent_path(); }

fs::path dataDir() { return executableDir() / "data"; }

fs::path assetDir() { return dataDir() / "assets"; }

fs::path userDir() { return fs::current_path() / "user"; }

fs::path ensureUserDir() {
    const fs::path dir = userDir();
    fs::create_directories(dir);
    return dir;
}

}  // namespace luxa::paths
