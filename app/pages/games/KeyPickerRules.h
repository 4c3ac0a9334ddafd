#pragma once
// What a tap on the on-screen keyboard or the drawn mouse does to the one list of
// codes both pickers share. The list holds at most two codes; a full list still
// lets the user clear a picked code and refuses only one more.

#include <string>
#include <vector>

namespace luxa::pages {

inline constexpr int kPickerCodeLimit = 2;

// A stored binding may hold more than two codes: that list is full as well.
bool isPickerFull(const std::vector<int>& codes);
// The toast of a refused tap: the text of "key_max_text" followed by the maximum.
std::string pickerFullMessage(const std::string& keyMaxText, int maximum);

// A keyboard cell became `selected`: its code is appended, or its first
// occurrence removed.
void toggleKeyCode(std::vector<int>& codes, int code, bool selected);
// A mouse button became `selected`: its code is appended and the other button's
// first occurrence removed (the two exclude each other), or its own first
// occurrence removed.
void toggleMouseButton(std::vector<int>& codes, int code, int otherCode, bool selected);

}  // namespace luxa::pages
