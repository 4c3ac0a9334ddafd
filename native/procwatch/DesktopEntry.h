#pragma once
// The few parts of an installed desktop entry (a ".desktop" file) that tell which
// program it launches and which icon it shows. The text comes from any file in
// the data folders, so everything here treats it as untrusted: a malformed entry
// gives no result, never a guess.

#include <optional>
#include <string>
#include <string_view>

namespace procwatch {

struct DesktopEntry {
    std::string exec;  // the Exec value, string escapes already undone
    std::string icon;  // the Icon value, string escapes already undone
};

// The "[Desktop Entry]" group of `text` when it describes an application that is
// not hidden and has both an Exec and an Icon key; keys of other groups and
// localised keys are ignored.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text);

// The program of an Exec value: its first word, with the double quotes and
// the backslash escapes of the quoting rules removed. Nothing for an empty value
// or an unterminated quote.
std::optional<std::string> execProgram(std::string_view exec);

}  // namespace procwatch
