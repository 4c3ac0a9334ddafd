#include "DesktopIcon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "DesktopEntry.h"
#include "XpmIcon.h"

namespace procwatch {

namespace fs = std::filesystem;

namespace {

// Desktop entries are a few kilobytes; icons rarely more than a few hundred.
constexpr std::size_t kMaxEntryBytes = 64 * 1024;
constexpr std::size_t kMaxIconBytes = 8 * 1024 * 1024;
// A data folder with more files than this under applications/ is not searched
// further, so a huge or looping tree cannot stall the add.
constexpr std::size_t kMaxScannedFiles = 20000;
constexpr int kMaxDepth = 3;
constexpr std::size_t kMaxIconNameLength = 255;

// Largest sizes first that still scale down well to a list icon.
constexpr std::array<const char*, 10> kThemeSizes{"128x128", "256x256", "96x96", "64x64", "512x512",
                                                  "48x48",   "32x32",   "24x24", "22x22", "16x16"};

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The whole of a regular file of at most `maxBytes`. Opened without blocking so
// a FIFO placed among the entries cannot hang the caller.
std::optional<std::string> readBounded(const fs::path& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> result;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<unsigned long long>(info.st_size) <= maxBytes) {
        std::string data;
        std::array<char, 16384> buffer{};
        bool ok = true;
        while (true) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0) break;
            data.append(buffer.data(), static_cast<std::size_t>(got));
            // The file grew since fstat.
            if (data.size() > maxBytes) {
                ok = false;
                break;
            }
        }
        if (ok) result = std::move(data);
    }
    ::close(fd);
    return result;
}

std::vector<fs::path> splitAbsolute(std::string_view list) {
    std::vector<fs::path> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string_view::npos) end = list.size();
        const fs::path item(std::string(list.substr(start, end - start)));
        // Relative entries are invalid in these variables and would depend on
        // the folder the program happens to run in.
        if (item.is_absolute()) out.push_back(item);
        start = end + 1;
    }
    return out;
}

std::vector<fs::path> dataFolders(const IconSearchPlaces& places) {
    std::vector<fs::path> folders;
    const fs::path dataHome(places.dataHome);
    if (dataHome.is_absolute()) {
        folders.push_back(dataHome);
    } else if (fs::path(places.home).is_absolute()) {
        folders.push_back(fs::path(places.home) / ".local" / "share");
    }
    std::vector<fs::path> dirs = splitAbsolute(places.dataDirs);
    if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
    folders.insert(folders.end(), dirs.begin(), dirs.end());
    return folders;
}

std::optional<fs::path> canonicalFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    fs::path resolved = fs::canonical(path, ec);
    if (ec) return std::nullopt;
    return resolved;
}

// The executable an Exec program word starts: an absolute path as it stands,
// a bare name as the first executable file of that name on PATH.
std::optional<fs::path> resolveProgram(const std::string& program, const IconSearchPlaces& places) {
    if (program.find('/') != std::string::npos) {
        if (!fs::path(program).is_absolute()) return std::nullopt;
        return canonicalFile(program);
    }
    const std::string path = places.path.empty() ? "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"
                                                 : places.path;
    for (const fs::path& dir : splitAbsolute(path)) {
        const fs::path candidate = dir / program;
        if (::access(candidate.c_str(), X_OK) != 0) continue;
        if (auto resolved = canonicalFile(candidate)) return resolved;
    }
    return std::nullopt;
}

// A PNG file as it stands, an XPM picture encoded as a PNG.
std::optional<std::string> readIcon(const fs::path& path) {
    auto bytes = readBounded(path, kMaxIconBytes);
    if (!bytes) return std::nullopt;
    if (looksLikePng(*bytes)) return bytes;
    return xpmToPng(*bytes);
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() > tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::optional<std::string> iconPng(const std::string& icon, const std::vector<fs::path>& folders) {
    if (icon.find('/') != std::string::npos) {
        if (!fs::path(icon).is_absolute()) return std::nullopt;
        return readIcon(icon);
    }
    std::string name = icon;
    if (endsWith(name, ".png") || endsWith(name, ".xpm")) name.resize(name.size() - 4);
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxIconNameLength) return std::nullopt;
    // Any PNG before any XPM: the XPM pictures are the small, older ones.
    for (const char* extension : {".png", ".xpm"}) {
        const std::string file = name + extension;
        for (const fs::path& folder : folders) {
            for (const char* size : kThemeSizes) {
                if (auto png = readIcon(folder / "icons" / "hicolor" / size / "apps" / file)) return png;
            }
        }
        for (const fs::path& folder : folders) {
            if (auto png = readIcon(folder / "pixmaps" / file)) return png;
        }
    }
    return std::nullopt;
}

// The desktop entries under `folder`/applications as (desktop file id, path),
// sorted by id. The id is the path below applications/ with "/" as "-".
std::vector<std::pair<std::string, fs::path>> desktopEntries(const fs::path& folder) {
    std::vector<std::pair<std::string, fs::path>> entries;
    const fs::path root = folder / "applications";
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    std::size_t seen = 0;
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (++seen > kMaxScannedFiles) break;
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
            continue;
        }
        const fs::path& path = it->path();
        if (path.extension() != ".desktop") continue;
        std::string id = path.lexically_relative(root).generic_string();
        std::replace(id.begin(), id.end(), '/', '-');
        entries.emplace_back(std::move(id), path);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

IconSearchPlaces IconSearchPlaces::fromEnvironment() {
    return {envOrEmpty("XDG_DATA_HOME"), envOrEmpty("XDG_DATA_DIRS"), envOrEmpty("HOME"), envOrEmpty("PATH")};
}

bool looksLikePng(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 33 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return false;
    const auto be32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    const std::uint32_t width = be32(16);
    const std::uint32_t height = be32(20);
    return width >= 1 && width <= 4096 && height >= 1 && height <= 4096;
}

std::optional<std::string> desktopIconPng(std::string_view exePath, const IconSearchPlaces& places) {
    const fs::path exe(std::string{exePath});
    if (!exe.is_absolute()) return std::nullopt;
    const auto target = canonicalFile(exe);
    if (!target) return std::nullopt;
    const std::vector<fs::path> folders = dataFolders(places);
    // An entry in an earlier folder hides those with the same id in later ones
    // (that is how a user overrides or hides an installed entry).
    std::set<std::string> shadowed;
    for (const fs::path& folder : folders) {
        for (const auto& [id, path] : desktopEntries(folder)) {
            if (!shadowed.insert(id).second) continue;
            const auto text = readBounded(path, kMaxEntryBytes);
            if (!text) continue;
            const auto entry = parseDesktopEntry(*text);
            if (!entry) continue;
            const auto program = execProgram(entry->exec);
            if (!program) continue;
            const auto launched = resolveProgram(*program, places);
            if (!launched || *launched != *target) continue;
            if (auto png = iconPng(entry->icon, folders)) return png;
        }
    }
    return std::nullopt;
}

}  // namespace procwatch
