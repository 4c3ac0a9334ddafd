#pragma once
// The fixed vocabulary of a game binding's trigger: keyboard keys by their
// Windows virtual-key names and codes, the mouse button codes, the rows of the
// on-screen keyboard, and the texts shown on a binding's key chips.
//
// The codes are what gameKeyConfig.json stores and what the key hook reports
// (the Linux hook maps X11 keys to the same Windows codes), so they never change.
// Labels are the same in every language.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace luxa::pages {

struct KeyCodeEntry {
    std::string label;
    std::int32_t value = 0;
};

// A name -> entry table kept in its insertion order.
using KeyCodeTable = std::vector<std::pair<std::string, KeyCodeEntry>>;

// The mouse codes the pickers put into a binding.
inline constexpr std::int32_t kLeftButtonDownCode = -10;
inline constexpr std::int32_t kRightButtonDownCode = -11;

struct KeyCellSpec {
    std::string label;
    std::int32_t code = 0;
    int widthUnits = 1;
    bool enabled = true;
};

class KeyMouseCodeOutputMap {
public:
    // 120 keys: the blank cell " " (-1), then the virtual-key names.
    static const KeyCodeTable& keyCodeMap();
    // LBUTTONDOWN, RBUTTONDOWN, LBUTTONUP, RBUTTONUP.
    static const KeyCodeTable& mouseCodeMap();

    static std::optional<KeyCodeEntry> findKey(const std::string& name);
    static std::optional<KeyCodeEntry> findMouse(const std::string& name);
};

// The cell of `keyName`; throws std::logic_error for a name not in keyCodeMap.
KeyCellSpec makeKeyCell(const std::string& keyName, int widthUnits, bool enabled = true);
// The five rows of the on-screen keyboard, top to bottom, made anew.
std::vector<std::vector<KeyCellSpec>> keyboardRows();
int rowUnits(const std::vector<KeyCellSpec>& row);

// The chip text of one code: the first key entry with that value and a non-empty
// label, else the first mouse entry with it, else "".
std::string keyNameOf(std::int32_t code);
std::vector<std::string> keyNamesOf(const std::vector<int>& codes);

}  // namespace luxa::pages
