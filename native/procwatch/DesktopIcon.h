#pragma once
// The icon of an installed application: the desktop entries in the data folders
// are searched for one whose Exec launches the given executable, and the PNG its
// Icon names is read (an absolute file, or a name in the hicolor theme's
// application folders or the pixmaps folders; an XPM picture is converted). Every
// file read is bounded in size and checked; nothing from an entry is run or
// written anywhere.

#include <optional>
#include <string>
#include <string_view>

namespace procwatch {

// Where to look, as the environment gives it; empty values take the defaults of
// the base directory rules (~/.local/share, then /usr/local/share:/usr/share).
struct IconSearchPlaces {
    std::string dataHome;  // XDG_DATA_HOME
    std::string dataDirs;  // XDG_DATA_DIRS
    std::string home;      // HOME
    std::string path;      // PATH, for an Exec that names a program without a folder

    static IconSearchPlaces fromEnvironment();
};

// The bytes of a PNG file with a plausible header (1 to 4096 pixels each way).
bool looksLikePng(std::string_view bytes);

// The PNG bytes of the icon of the first desktop entry that launches `exePath`,
// or nothing when no entry does or none of their icons is a readable PNG or XPM.
std::optional<std::string> desktopIconPng(std::string_view exePath, const IconSearchPlaces& places);

}  // namespace procwatch
