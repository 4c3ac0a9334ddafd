#pragma once
// The autostart entry that starts the program at login: a desktop entry file
// in the user's autostart folder, named after the program.
//
// The entry starts the executable by its absolute path, so it starts the same
// program whatever folder the login session begins in, and sets the working
// folder to the one the program ran in, where its user folder lives.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bootentry {

// $XDG_CONFIG_HOME/autostart when that variable holds an absolute path, else
// $HOME/.config/autostart; nothing when neither names a folder.
std::optional<std::filesystem::path> autostartFolder(const char* xdgConfigHome, const char* home);

// A name usable as a file name in that folder: not empty, not "." or "..", no
// "/" and no control character.
bool isSafeEntryName(std::string_view name);

// An argument of Exec=, quoted as the desktop entry format asks: inside double
// quotes, '"', '`', '$' and '\' take a backslash; a '%' is doubled. The value is
// then escaped as every string value of the file is (a backslash doubled).
std::string quotedExecArgument(std::string_view path);
// A plain string value: backslash, newline, tab and carriage return escaped, a
// leading blank written as "\s".
std::string escapedValue(std::string_view value);

// The program that starts an executable whose path holds "%".
inline constexpr const char* kEnvProgram = "/usr/bin/env";

// The value of Exec= that starts `executable`: its quoted path, or, when the
// path holds "%", kEnvProgram followed by it. Nothing for a path that holds
// both "%" and "=" (env would read it as a variable).
std::optional<std::string> execValue(std::string_view executable);

// The whole file for `name`, starting `executable` in `folder`; nothing when
// the executable's path cannot be written as an Exec= value.
std::optional<std::string> desktopEntryText(std::string_view name, const std::filesystem::path& executable,
                                            const std::filesystem::path& folder);

// Writes `text` to `path` through a temporary file in the same folder that is
// renamed over it once complete (files::writeFileAtomically), so the entry is
// never half written and a link at its name is replaced, never written through.
// False on any failure; the temporary file is gone then.
bool writeAtomically(const std::filesystem::path& path, const std::string& text);

}  // namespace bootentry
