#pragma once
// X keysyms and pointer buttons as the codes the stored key sets use: Windows
// virtual-key codes, with the generic Shift, Ctrl and Alt codes for either side,
// and -10 / -11 for the left and right mouse button.

#include <cstdint>

namespace inputwatch {

inline constexpr std::int32_t kNoCode = 0;
inline constexpr std::int32_t kLeftButtonDown = -10;
inline constexpr std::int32_t kRightButtonDown = -11;

// The virtual-key code of a keysym (as on the key's first level), kNoCode when
// it has none.
std::int32_t virtualKeyOfKeysym(unsigned long keysym);
// -10 for button 1, -11 for button 3, kNoCode for the others (middle, wheel).
std::int32_t codeOfPointerButton(int button);

}  // namespace inputwatch
