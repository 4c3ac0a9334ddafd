/*
 * Edits the shared code list for the pickers and tells when it is full. The toggles append without
 * checking the limit, so the caller tests isPickerFull first.
 */
#include "pages/games/KeyPickerRules.h"

#include <algorithm>

namespace luxa::pages {

namespace {
void removeFirst(std::vector<int>& codes, int code) {
    const auto it = std::find(codes.begin(), codes.end(), code);
    if (it != codes.end()) codes.erase(it);
}
}  // namespace

bool isPickerFull(const std::vector<int>& codes) { return codes.size() >= static_cast<std::size_t>(kPickerCodeLimit); }

std::string pickerFullMessage(const std::string& keyMaxText, int maximum) {
    return keyMaxText + std::to_string(maximum);
}

void toggleKeyCode(std::vector<int>& codes, int code, bool selected) {
    if (selected) {
        codes.push_back(code);
    } else {
        removeFirst(codes, code);
    }
}

// Selecting left (-10) while the list is {-11} gives {-11, -10} and then {-10}. Removing an absent
// code changes nothing.
void toggleMouseButton(std::vector<int>& codes, int code, int otherCode, bool selected) {
    if (selected) {
        codes.push_back(code);
        removeFirst(codes, otherCode);
    } else {
        removeFirst(codes, code);
    }
}

}  // namespace luxa::pages
