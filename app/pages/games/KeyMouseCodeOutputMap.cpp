/*
 * Holds the tables of keys and mouse codes a game binding can use and turns them into keyboard
 * cells and chip texts. Both tables are built on first use and handed out by reference, and
 * lookups scan them from the front. keyboardRows makes its cells through makeKeyCell, which takes
 * label and code from the key table, so the keyboard and the chips read the same entries.
 * keyNameOf goes the other way, from a stored code to a label, trying keys before mouse codes. The
 * two tables share no value: the blank cell is -1, the other keys are positive, and mouse codes
 * run from -10 to -13.
 */
#include "pages/games/KeyMouseCodeOutputMap.h"

#include <stdexcept>

namespace luxa::pages {

namespace {

// The irregular keys are written out by hand; the function keys, digits and letters follow by loop
// because their codes are consecutive. The order matters to the scans, which stop at the first
// match.
KeyCodeTable buildKeyCodeMap() {
    KeyCodeTable table{
        {" ", {" ", -1}},
        {"VK_BACK", {"BackSpace", 8}},
        {"VK_TAB", {"Tab", 9}},
        {"VK_RETURN", {"Enter", 13}},
        {"VK_PAUSE", {"Pause", 19}},
        {"VK_CAPITAL", {"CapsLock", 20}},
        {"VK_ESCAPE", {"Esc", 27}},
        {"VK_SPACE", {"SpaceBar", 32}},
        {"VK_PRIOR", {"Page Up", 33}},
        {"VK_NEXT", {"Page Down", 34}},
        {"VK_END", {"End", 35}},
        {"VK_HOME", {"Home", 36}},
        {"VK_SHIFT", {"Shift", 16}},
        {"VK_CONTROL", {"Ctrl", 17}},
        {"VK_MENU", {"Alt", 18}},
        {"VK_LEFT", {"\u2190", 37}},
        {"VK_UP", {"\u2191", 38}},
        {"VK_RIGHT", {"\u2192", 39}},
        {"VK_DOWN", {"\u2193", 40}},
        {"VK_SELECT", {"Select", 41}},
        {"VK_PRINT", {"Print", 42}},
        {"VK_EXECUTE", {"EXECUTE", 43}},
        {"VK_SNAPSHOT", {"PRINT SCREEN", 44}},
        {"VK_INSERT", {"INS", 45}},
        {"VK_DELETE", {"DEL", 46}},
        {"VK_HELP", {"HELP", 47}},
        {"VK_BROWSER_BACK", {"Browser Back", 166}},
        {"VK_BROWSER_FORWARD", {"Browser Forward", 167}},
        {"VK_BROWSER_REFRESH", {"Browser Refresh", 168}},
        {"VK_BROWSER_STOP", {"Browser Stop", 169}},
        {"VK_BROWSER_SEARCH", {"Browser Search", 170}},
        {"VK_BROWSER_FAVORITES", {"Browser Favorites", 171}},
        {"VK_BROWSER_HOME", {"Browser Start and Home", 172}},
        {"VK_VOLUME_MUTE", {"Volume Mute", 173}},
        {"VK_VOLUME_DOWN", {"Volume Down", 174}},
        {"VK_VOLUME_UP", {"Volume Up", 175}},
        {"VK_MEDIA_NEXT_TRACK", {"Next Track", 176}},
        {"VK_MEDIA_PREV_TRACK", {"Previous Track", 177}},
        {"VK_MEDIA_STOP", {"Stop Media ", 178}},
        {"VK_MEDIA_PLAY_PAUSE", {"Play/Pause Media", 179}},
        {"VK_LAUNCH_MAIL", {"Start Mail", 180}},
        {"VK_LAUNCH_MEDIA_SELECT", {"Select Media", 181}},
        {"VK_LAUNCH_APP1", {"Start Application 1", 182}},
        {"VK_LAUNCH_APP2", {"Start Application 2", 183}},
        {"VK_OEM_PLUS", {"+", 187}},
        {"VK_OEM_COMMA", {",", 188}},
        {"VK_OEM_MINUS", {"-", 189}},
        {"VK_OEM_PERIOD", {".", 190}},
        {"VK_OEM_1", {";:", 186}},
        {"VK_OEM_2", {"/?", 191}},
        {"VK_OEM_3", {"~", 192}},
        {"VK_OEM_4", {"[{", 219}},
        {"VK_OEM_5", {"\\|", 220}},
        {"VK_OEM_6", {"]}", 221}},
        {"VK_OEM_7", {"'", 222}},
        {"VK_OEM_8", {"", 223}},
        {"VK_PROCESSKEY", {"IME PROCESS", 229}},
        {"VK_PACKET", {"PACKET", 231}},
        {"VK_ATTN", {"Attn", 246}},
        {"VK_CRSEL", {"CrSel", 247}},
        {"VK_EXSEL", {"ExSel", 248}},
        {"VK_MULTIPLY", {"*", 106}},
        {"VK_ADD", {"+", 107}},
        {"VK_SEPARATOR", {"/", 108}},
        {"VK_SUBTRACT", {"-", 109}},
        {"VK_DECIMAL", {".", 110}},
        {"VK_DIVIDE", {"", 111}},
    };
    // Windows numbers the function keys in sequence, so key n has code 112 + n - 1: F1 is 112, F5
    // is 116 and F17, the last one added, is 128.
    constexpr int kF1 = 112;
    for (int n = 1; n <= 17; ++n) {
        table.push_back({"VK_F" + std::to_string(n), {"F" + std::to_string(n), kF1 + n - 1}});
    }
    // Windows gives digits and capital letters their ASCII values as virtual-key codes, so the
    // character itself is the code: '0' is stored as 48 and, in the next loop, 'A' as 65.
    // Lower-case letters have no entry.
    for (char c = '0'; c <= '9'; ++c) table.push_back({std::string(1, c), {std::string(1, c), c}});
    for (char c = 'A'; c <= 'Z'; ++c) table.push_back({std::string(1, c), {std::string(1, c), c}});
    return table;
}

// The match is exact and case-sensitive. The entry is returned as a copy, so a caller may change
// or keep it without touching the shared table.
std::optional<KeyCodeEntry> findIn(const KeyCodeTable& table, const std::string& name) {
    for (const auto& [key, entry] : table) {
        if (key == name) return entry;
    }
    return std::nullopt;
}

}  // namespace

const KeyCodeTable& KeyMouseCodeOutputMap::keyCodeMap() {
    // A function-local static is initialised once, even with several threads calling, and then
    // stays put, so the returned reference remains valid while the program runs.
    static const KeyCodeTable table = buildKeyCodeMap();
    return table;
}

const KeyCodeTable& KeyMouseCodeOutputMap::mouseCodeMap() {
    static const KeyCodeTable table{
        {"LBUTTONDOWN", {"Left mouse button pressed", kLeftButtonDownCode}},
        {"RBUTTONDOWN", {"Right mouse button pressed", kRightButtonDownCode}},
        {"LBUTTONUP", {"Left mouse button pressed", -12}},
        {"RBUTTONUP", {"Right mouse button pressed", -13}},
    };
    return table;
}

std::optional<KeyCodeEntry> KeyMouseCodeOutputMap::findKey(const std::string& name) {
    return findIn(keyCodeMap(), name);
}

std::optional<KeyCodeEntry> KeyMouseCodeOutputMap::findMouse(const std::string& name) {
    return findIn(mouseCodeMap(), name);
}

// The name is checked before anything is built, so a misspelt key in a row fails at once instead
// of giving a dead cell. Widths below 1 are raised to 1, which keeps rowUnits above zero for a row
// with cells; KeyboardPicker divides by that sum.
KeyCellSpec makeKeyCell(const std::string& keyName, int widthUnits, bool enabled) {
    const auto entry = KeyMouseCodeOutputMap::findKey(keyName);
    if (!entry) throw std::logic_error("keyboard cell names no key: " + keyName);
    return KeyCellSpec{entry->label, entry->value, widthUnits < 1 ? 1 : widthUnits, enabled};
}

std::vector<std::vector<KeyCellSpec>> keyboardRows() {
    // Makes one enabled cell of width 1 per character. The characters must be digits or capitals,
    // since another one-letter name such as "q" makes makeKeyCell throw.
    const auto keys = [](const std::string& chars) {
        std::vector<KeyCellSpec> cells;
        for (char c : chars) cells.push_back(makeKeyCell(std::string(1, c), 1));
        return cells;
    };
    const auto join = [](std::vector<KeyCellSpec> row, const std::vector<KeyCellSpec>& more) {
        row.insert(row.end(), more.begin(), more.end());
        return row;
    };
    // Blank cells fill space in a row. They carry code -1 and are disabled, so the picker draws
    // them as not selected whatever the list holds.
    const auto blank = [](int units) { return makeKeyCell(" ", units, false); };

    // Row widths are relative, and the rows add up to 16, 16, 17, 18 and 15 units. The picker
    // scales a row by its own total, so the right edges still line up: at 720 pixels a unit is 45
    // wide in the first row and 48 in the last.
    std::vector<std::vector<KeyCellSpec>> rows;
    rows.push_back(join(join({makeKeyCell("VK_OEM_3", 1)}, keys("1234567890")),
                        {makeKeyCell("VK_OEM_MINUS", 1), makeKeyCell("VK_OEM_PLUS", 1), makeKeyCell("VK_BACK", 3)}));
    rows.push_back(join(join({makeKeyCell("VK_TAB", 2)}, keys("QWERTYUIOP")),
                        {makeKeyCell("VK_OEM_4", 1), makeKeyCell("VK_OEM_6", 1), makeKeyCell("VK_OEM_5", 2)}));
    rows.push_back(join(join({makeKeyCell("VK_CAPITAL", 3)}, keys("ASDFGHJKL")),
                        {makeKeyCell("VK_OEM_1", 1), makeKeyCell("VK_OEM_7", 1), makeKeyCell("VK_RETURN", 3)}));
    rows.push_back(join(join({makeKeyCell("VK_SHIFT", 4)}, keys("ZXCVBNM")),
                        {makeKeyCell("VK_OEM_COMMA", 1), makeKeyCell("VK_OEM_PERIOD", 1), makeKeyCell("VK_OEM_2", 1),
                         blank(4)}));
    rows.push_back({makeKeyCell("VK_CONTROL", 1), blank(1), makeKeyCell("VK_MENU", 1), makeKeyCell("VK_SPACE", 8),
                    blank(1), blank(1), blank(1), blank(1)});
    return rows;
}

// An empty row gives 0, so a caller that divides by the result needs a row with at least one cell.
int rowUnits(const std::vector<KeyCellSpec>& row) {
    int total = 0;
    for (const auto& cell : row) total += cell.widthUnits;
    return total;
}

std::string keyNameOf(std::int32_t code) {
    // The key search ends at the first entry with the code. If its label is empty, as for 223, the
    // break falls through to the mouse table, which has no such code, and the result is an empty
    // string.
    for (const auto& [name, entry] : KeyMouseCodeOutputMap::keyCodeMap()) {
        if (entry.value == code) {
            if (!entry.label.empty()) return entry.label;
            break;
        }
    }
    for (const auto& [name, entry] : KeyMouseCodeOutputMap::mouseCodeMap()) {
        if (entry.value == code) return entry.label;
    }
    return {};
}

// Keeps one name per code in the same order, with an empty string for an unknown code, so index i
// of the result belongs to index i of the input.
std::vector<std::string> keyNamesOf(const std::vector<int>& codes) {
    std::vector<std::string> names;
    names.reserve(codes.size());
    for (int code : codes) names.push_back(keyNameOf(code));
    return names;
}

}  // namespace luxa::pages
