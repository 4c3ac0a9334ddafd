/*
 * Collects the names of running processes from a /proc-like folder, filters a requested list
 * against them, and derives icon file names from executable paths. runningExeNames stores its
 * names in lower case and findRequested lowers each requested name before the lookup, so a set
 * passed in from elsewhere must be lower case too. No state is kept between calls; the set is a
 * snapshot and ages as processes start and end.
 */
#include "ProcessList.h"

#include <fstream>
#include <system_error>

namespace procwatch {

namespace fs = std::filesystem;

// A path that ends in a separator gives an empty name, which the callers here check for.
std::string baseName(std::string_view path) {
    const auto cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

namespace {

// Process folders are named by their number; this leaves out other entries such as "self" and
// "meminfo".
bool isProcessDir(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The arguments in cmdline are separated by NULs, so reading up to the first NUL gives argv[0]. A
// file that cannot be opened gives an empty string.
std::string firstArgument(const fs::path& cmdline) {
    std::ifstream in(cmdline, std::ios::binary);
    std::string argv0;
    std::getline(in, argv0, '\0');
    return argv0;
}

}  // namespace

std::set<std::string> runningExeNames(const fs::path& procRoot) {
    std::set<std::string> names;
    std::error_code ec;
    // The error_code overloads keep a failed listing from throwing: the loop ends and the names
    // found so far are returned.
    for (fs::directory_iterator it(procRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (!isProcessDir(pid)) continue;
        // Processes end while they are read; whatever cannot be read is skipped.
        std::error_code linkError;
        const fs::path exe = fs::read_symlink(it->path() / "exe", linkError);
        if (!linkError) {
            const std::string name = baseName(exe.string());
            if (!name.empty()) names.insert(lowerAscii(name));
        }
        const std::string argv0 = baseName(firstArgument(it->path() / "cmdline"));
        if (!argv0.empty()) names.insert(lowerAscii(argv0));
    }
    return names;
}

std::string findRequested(std::string_view request, const std::set<std::string>& running) {
    std::string out;
    std::size_t start = 0;
    // The "<=" lets start equal the size, as after a trailing separator; the name is then empty
    // and is skipped.
    while (start <= request.size()) {
        const std::size_t cut = request.find("\\\\", start);
        const std::size_t end = cut == std::string_view::npos ? request.size() : cut;
        const std::string_view name = request.substr(start, end - start);
        if (!name.empty() && running.contains(lowerAscii(name))) {
            if (!out.empty()) out += '\\';
            out += name;
        }
        if (cut == std::string_view::npos) break;
        start = cut + 2;
    }
    return out;
}

fs::path iconPathFor(std::string_view exePath, const fs::path& folder) {
    std::string name = baseName(exePath);
    const auto dot = name.find_last_of('.');
    // A dot at position 0 does not start an extension, so ".tool" keeps its name, while "game.exe"
    // becomes "game" and then "game.png".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.empty() || name == "." || name == "..") name = "exe";
    return folder / (name + ".png");
}

}  // namespace procwatch
