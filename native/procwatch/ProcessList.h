#pragma once
// Running executables as /proc shows them, and the matching of requested names.
//
// A process counts under two names: the file name of its executable
// (/proc/<pid>/exe) and the base name of its argv[0], cut at the last "/" or
// "\". The second is what shows a game run through a compatibility layer as
// "name.exe", whose executable is the layer's loader. Names compare without
// regard to ASCII case, as executable names do on the system the games come
// from.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace procwatch {

// The part after the last "/" or "\".
std::string baseName(std::string_view path);
std::string lowerAscii(std::string_view text);

// The lower-case names of every process under `procRoot` that can be read.
std::set<std::string> runningExeNames(const std::filesystem::path& procRoot = "/proc");

// `request`: names joined by two backslashes. The requested names (spelled as
// requested, in request order, empty ones skipped) that are running, joined by
// single backslashes.
std::string findRequested(std::string_view request, const std::set<std::string>& running);

// The icon file for `exePath` in `folder`: folder / (base name without its
// extension + ".png"), "exe.png" when that name is empty.
std::filesystem::path iconPathFor(std::string_view exePath, const std::filesystem::path& folder);

}  // namespace procwatch
