#pragma once
// What a tap on a key-cap button does, and how it is filled.

#include <cstdint>

#include "shell/ui/ThemeColours.h"

namespace luxa::shell {

enum class KeyCapTap { toggle, showFullMessage };

// A full button that is not selected cannot take one more: it shows its message.
inline KeyCapTap keyCapTap(bool full, bool selected) {
    return (!full || selected) ? KeyCapTap::toggle : KeyCapTap::showFullMessage;
}

struct KeyCapColours {
    std::uint32_t selected = 0;
    std::uint32_t normal = 0;
    std::uint32_t hover = 0;  // the third colour
};

inline constexpr std::uint32_t kKeyCapDisabledFill = theme::kDisabledFill;

inline std::uint32_t keyCapFill(const KeyCapColours& c, bool enabled, bool selected, bool hovered) {
    if (!enabled) return kKeyCapDisabledFill;
    if (selected) return c.selected;
    return hovered ? c.hover : c.normal;
}

}  // namespace luxa::shell
