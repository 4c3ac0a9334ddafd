/*
 * Reads the text of a desktop entry into its Exec and Icon values, and cuts the program out of an
 * Exec value. Unescaping happens in two layers that must run in this order: the parser undoes the
 * string escapes of the whole value, then execProgram undoes the quoting of the first word. Lines
 * are handled as views into the caller's text, and only the values kept are copied. Both functions
 * return nothing as soon as the input breaks a rule they check.
 */
#include "DesktopEntry.h"

namespace procwatch {

namespace {

// Returns a view into the same text. A carriage return is dropped at the end only, which lets
// files with CRLF line ends parse like the others.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The string escapes of a value. Other backslash pairs stay as they are: the
// quoting rules of Exec read them afterwards.
std::string unescapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash as the very last character has no partner and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[i + 1];
        switch (next) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            // Both characters are kept, so an escaped double quote reaches execProgram with its
            // backslash still in front.
            default: out += '\\'; out += next; break;
        }
        // Steps over the second character of the pair; otherwise the second of two backslashes
        // would start a new escape.
        ++i;
    }
    return out;
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text) {
    // A NUL would cut a file name built from the values short.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    // An unset optional means the key was not seen, which the duplicate check below tells apart
    // from a key with an empty value.
    std::optional<std::string> type, exec, icon, hidden;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return std::nullopt;
            const bool main = line == "[Desktop Entry]";
            // The same group twice makes the file ambiguous.
            if (main && sawMainGroup) return std::nullopt;
            sawMainGroup = sawMainGroup || main;
            inMainGroup = main;
            continue;
        }
        const std::size_t equals = line.find('=');
        // Checked before the group is looked at, so a line without "=" rejects the text even in a
        // group whose keys are ignored.
        if (equals == std::string_view::npos) return std::nullopt;
        if (!inMainGroup) continue;
        const std::string_view key = trim(line.substr(0, equals));
        // The key must match exactly: "Icon[de]" finds no slot and is skipped, so it does not
        // count as a second Icon.
        std::optional<std::string>* slot = key == "Type"     ? &type
                                           : key == "Exec"   ? &exec
                                           : key == "Icon"   ? &icon
                                           : key == "Hidden" ? &hidden
                                                             : nullptr;
        if (slot == nullptr) continue;
        if (slot->has_value()) return std::nullopt;
        *slot = unescapeValue(trim(line.substr(equals + 1)));
    }
    // An unset type also compares unequal to "Application", so an entry without a Type key is
    // rejected here.
    if (type != "Application" || hidden == "true") return std::nullopt;
    if (!exec || exec->empty() || !icon || icon->empty()) return std::nullopt;
    return DesktopEntry{*exec, *icon};
}

std::optional<std::string> execProgram(std::string_view exec) {
    std::size_t i = 0;
    while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t')) ++i;
    std::string word;
    if (i < exec.size() && exec[i] == '"') {
        // Inside quotes blanks belong to the word, so "/opt/my app/run" in quotes gives the whole
        // path; the loop ends only at the closing quote or with a failure.
        for (++i;; ++i) {
            if (i >= exec.size()) return std::nullopt;
            const char c = exec[i];
            if (c == '"') break;
            if (c == '\\') {
                if (i + 1 >= exec.size()) return std::nullopt;
                const char next = exec[i + 1];
                if (next != '"' && next != '`' && next != '$' && next != '\\') return std::nullopt;
                word += next;
                ++i;
                continue;
            }
            word += c;
        }
        ++i;
        // The closing quote must end the word: text attached directly behind it is refused rather
        // than joined on.
        if (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') return std::nullopt;
    } else {
        while (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') {
            if (exec[i] == '"') return std::nullopt;
            word += exec[i++];
        }
    }
    // Reached with an empty word by a blank value and by a pair of quotes with nothing between
    // them.
    if (word.empty()) return std::nullopt;
    return word;
}

}  // namespace procwatch
