/*
 * Builds the text of a login autostart entry and writes it to disk. desktopEntryText sends the
 * executable through execValue and quotedExecArgument, but name and folder only through
 * escapedValue. The executable's path thus carries two layers of escaping, which a reader undoes
 * in reverse: first the string value, then the quoted argument.
 */
#include "DesktopEntry.h"

#include <exception>

#include "files/DurableFiles.h"

namespace bootentry {

std::optional<std::filesystem::path> autostartFolder(const char* xdgConfigHome, const char* home) {
    // An empty or relative value counts as unset and falls through to HOME.
    if (xdgConfigHome != nullptr && *xdgConfigHome == '/') return std::filesystem::path(xdgConfigHome) / "autostart";
    if (home != nullptr && *home == '/') return std::filesystem::path(home) / ".config" / "autostart";
    return std::nullopt;
}

bool isSafeEntryName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
        // count as below 0x20 and every non-ASCII name would be refused.
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string quotedExecArgument(std::string_view path) {
    std::string quoted = "\"";
    for (const char c : path) {
        // The path /opt/a$b becomes "/opt/a\$b" here and "/opt/a\\$b" after escapedValue; a
        // backslash in the path ends up as four.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return escapedValue(quoted);
}

std::string escapedValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == ' ' && i == 0) {
            // Readers skip blanks right after the "=", so only the first one needs writing out: "
            // x y" becomes "\sx y".
            out += "\\s";
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> execValue(std::string_view executable) {
    if (executable.find('%') == std::string_view::npos) return quotedExecArgument(executable);
    // Launchers look for the program named first in Exec= before they turn "%%"
    // back into "%", so a program whose path holds "%" is started through env.
    // env would take an argument holding "=" for a variable: such a path is refused.
    if (executable.find('=') != std::string_view::npos) return std::nullopt;
    // For /opt/50%/app the value is /usr/bin/env "/opt/50%%/app".
    return std::string(kEnvProgram) + " " + quotedExecArgument(executable);
}

std::optional<std::string> desktopEntryText(std::string_view name, const std::filesystem::path& executable,
                                            const std::filesystem::path& folder) {
    const auto exec = execValue(executable.string());
    if (!exec) return std::nullopt;
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + escapedValue(name) + "\n";
    text += "Exec=" + *exec + "\n";
    // Escaping keeps a line break in the folder's path from starting a new key in the entry.
    text += "Path=" + escapedValue(folder.string()) + "\n";
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool writeAtomically(const std::filesystem::path& path, const std::string& text) {
    try {
        // A failure arrives as an exception and is turned into false for the caller.
        luxa::files::writeFileAtomically(path, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace bootentry
