/*
 * Exercises the rules for picking keys and mouse buttons for a binding, which share one limit of
 * two codes. tap() combines the limit, the key cap's decision and the toggle, and changes the list
 * in place. The table then replays sequences of taps, each starting from the list the previous one
 * left.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pages/games/KeyMouseCodeOutputMap.h"
#include "pages/games/KeyPickerRules.h"
#include "shell/controls/KeyCapRules.h"

namespace luxa::pages {
namespace {

// One tap as the key-cap button makes it: refused when full and not picked,
// otherwise toggled and handed to the picker.
enum class Pick { keyboard, left, right };

// Returns false when the tap is refused, and the codes are then untouched. The key code counts
// only for keyboard taps. Fullness and selection are both taken before the list changes, since the
// decision depends on the state the user saw.
bool tap(std::vector<int>& codes, Pick where, int keyCode = 0) {
    const bool full = isPickerFull(codes);
    const int code = where == Pick::keyboard ? keyCode : where == Pick::left ? kLeftButtonDownCode : kRightButtonDownCode;
    const bool selected = std::find(codes.begin(), codes.end(), code) != codes.end();
    if (shell::keyCapTap(full, selected) == shell::KeyCapTap::showFullMessage) return false;
    if (where == Pick::keyboard) {
        toggleKeyCode(codes, code, !selected);
    } else {
        // The opposite button is passed along so that picking one can drop the other: {-10}
        // becomes {-11}, not both.
        const int other = where == Pick::left ? kRightButtonDownCode : kLeftButtonDownCode;
        toggleMouseButton(codes, code, other, !selected);
    }
    return true;
}

TEST(KeyPickerRules, KeyboardMouseAndMixedPicksShareOneLimitOfTwo) {
    struct Step {
        Pick where;
        int key;
        bool accepted;
        std::vector<int> after;
    };
    struct Case {
        const char* name;
        std::vector<int> start;
        std::vector<Step> steps;
    };
    // Fullness is judged before a swap: with {17, -11} the left button is refused, though swapping
    // would keep two codes. A stored list above the limit is not cut down; {65, 66, 67} refuses 68
    // but lets 66 be taken out, leaving {65, 67}.
    const Case cases[] = {
        {"keyboard", {65}, {{Pick::keyboard, 66, true, {65, 66}}, {Pick::keyboard, 67, false, {65, 66}},
                            {Pick::keyboard, 65, true, {66}}}},
        {"mouse buttons exclude each other", {}, {{Pick::left, 0, true, {-10}}, {Pick::right, 0, true, {-11}}}},
        {"mixed", {65}, {{Pick::left, 0, true, {65, -10}}, {Pick::right, 0, false, {65, -10}},
                         {Pick::left, 0, true, {65}}}},
        {"full refuses the swap", {17, -11}, {{Pick::left, 0, false, {17, -11}}}},
        {"stored three codes", {65, 66, 67}, {{Pick::keyboard, 68, false, {65, 66, 67}},
                                              {Pick::keyboard, 66, true, {65, 67}}}},
    };
    for (const auto& c : cases) {
        auto codes = c.start;
        for (const auto& step : c.steps) {
            EXPECT_EQ(tap(codes, step.where, step.key), step.accepted) << c.name;
            EXPECT_EQ(codes, step.after) << c.name;
        }
    }
}

TEST(KeyPickerRules, FullMessageEndsInTheMaximum) {
    // The number follows the full-width colon directly, with no space between.
    EXPECT_EQ(pickerFullMessage("Maximum number of supported key\uFF1A", 2), "Maximum number of supported key\uFF1A2");
    EXPECT_FALSE(isPickerFull({65}));
    EXPECT_TRUE(isPickerFull({65, 66}));
}

}  // namespace
}  // namespace luxa::pages
