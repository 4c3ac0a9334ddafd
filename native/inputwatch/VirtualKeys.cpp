/*
 * Turns X keysyms and pointer button numbers into the codes that key sets are written in. Runs of
 * neighbouring keysyms (digits, letters, keypad digits, function keys) are converted by their
 * offset from the start of the run; other keysyms are looked up in a constant table. Neither
 * function keeps state, so calls need no lock and no order. Several keysyms may share one code, so
 * a code cannot be turned back into a single keysym.
 */
#include "VirtualKeys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

namespace inputwatch {
namespace {

// Keys whose virtual-key code is not a plain offset of their keysym.
constexpr std::array<std::pair<unsigned long, std::int32_t>, 88> kKeysyms{{
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_ISO_Left_Tab, 9},
    {XK_Clear, 12},
    {XK_Return, 13},
    {XK_KP_Enter, 13},
    {XK_Shift_L, 16},
    {XK_Shift_R, 16},
    {XK_Control_L, 17},
    {XK_Control_R, 17},
    {XK_Alt_L, 18},
    {XK_Alt_R, 18},
    {XK_Meta_L, 18},
    {XK_Meta_R, 18},
    {XK_ISO_Level3_Shift, 18},
    {XK_Pause, 19},
    {XK_Caps_Lock, 20},
    {XK_Escape, 27},
    {XK_space, 32},
    {XK_Prior, 33},
    {XK_Next, 34},
    {XK_End, 35},
    {XK_Home, 36},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Select, 41},
    {XK_Execute, 43},
    {XK_Print, 44},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_Help, 47},
    {XK_Super_L, 91},
    {XK_Super_R, 92},
    {XK_Menu, 93},
    // The keypad by position, whatever Num Lock says.
    {XK_KP_Insert, 96},
    {XK_KP_End, 97},
    {XK_KP_Down, 98},
    {XK_KP_Next, 99},
    {XK_KP_Left, 100},
    {XK_KP_Begin, 101},
    {XK_KP_Right, 102},
    {XK_KP_Home, 103},
    {XK_KP_Up, 104},
    {XK_KP_Prior, 105},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Delete, 110},
    {XK_KP_Divide, 111},
    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},
    {XF86XK_Back, 166},
    {XF86XK_Forward, 167},
    {XF86XK_Refresh, 168},
    {XF86XK_Stop, 169},
    {XF86XK_Search, 170},
    {XF86XK_Favorites, 171},
    {XF86XK_HomePage, 172},
    {XF86XK_AudioMute, 173},
    {XF86XK_AudioLowerVolume, 174},
    {XF86XK_AudioRaiseVolume, 175},
    {XF86XK_AudioNext, 176},
    {XF86XK_AudioPrev, 177},
    {XF86XK_AudioStop, 178},
    {XF86XK_AudioPlay, 179},
    {XF86XK_AudioPause, 179},
    {XF86XK_Mail, 180},
    {XF86XK_AudioMedia, 181},
    {XF86XK_MyComputer, 182},
    {XF86XK_Calculator, 183},
    {XK_semicolon, 186},
    {XK_colon, 186},
    {XK_equal, 187},
    {XK_plus, 187},
    {XK_comma, 188},
    {XK_minus, 189},
    {XK_period, 190},
    {XK_slash, 191},
    {XK_grave, 192},
    {XK_bracketleft, 219},
    {XK_backslash, 220},
    {XK_bracketright, 221},
    {XK_apostrophe, 222},
    {XK_less, 226},
}};

}  // namespace

// The five ranges are tested before the table, so a table row for a keysym inside one of them
// would never be reached.
std::int32_t virtualKeyOfKeysym(unsigned long keysym) {
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<std::int32_t>(48 + (keysym - XK_0));
    // Both cases of a letter give one code: XK_c and XK_C each become 65 + 2 = 67.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<std::int32_t>(65 + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<std::int32_t>(65 + (keysym - XK_A));
    // XK_KP_7 gives 96 + 7 = 103, the code the table gives XK_KP_Home, so that key keeps its code
    // when Num Lock changes its keysym.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<std::int32_t>(96 + (keysym - XK_KP_0));
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<std::int32_t>(112 + (keysym - XK_F1));
    // A linear scan, so the rows need no sorting; of two rows with the same keysym the first would
    // win.
    for (const auto& [sym, code] : kKeysyms) {
        if (sym == keysym) return code;
    }
    return kNoCode;
}

// The button codes are negative and the key codes positive, so both can share one list of codes
// without clashing.
std::int32_t codeOfPointerButton(int button) {
    if (button == 1) return kLeftButtonDown;
    if (button == 3) return kRightButtonDown;
    return kNoCode;
}

}  // namespace inputwatch
