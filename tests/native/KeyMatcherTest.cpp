/*
 * Checks the matching of held keys against registered key sets, and the translation of X keysyms
 * and pointer buttons into the codes those sets use, all without an X server. A test registers
 * sets with their results, feeds presses and releases to a KeyMatcher and takes the queued results
 * until -1 says that none is left. Each test has its own matcher, so no state passes between them.
 * Within a test the order of presses and releases matters, because a key counts as held until it
 * is released or the matcher is reset.
 */
#include <gtest/gtest.h>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <vector>

#include "KeyMatcher.h"
#include "VirtualKeys.h"

namespace inputwatch {
namespace {

constexpr int kCtrl = 17;
constexpr int kA = 65;
constexpr int kW = 87;

void add(KeyMatcher& m, std::vector<std::int32_t> keys, int result) {
    m.addKeySet(keys.data(), static_cast<std::int32_t>(keys.size()), result);
}

std::vector<int> drain(KeyMatcher& m) {
    std::vector<int> out;
    // Empties the queue, oldest result first, so each comparison sees only what came since the
    // last one.
    for (int r = m.takeResult(); r != -1; r = m.takeResult()) out.push_back(r);
    return out;
}

// With Ctrl held, pressing A completes three sets: one of size 1 and two of size 2. The two larger
// ones report in the order they were added, giving 2 and 3 but not 1.
TEST(KeyMatcher, PressCompletesTheLargestHeldSetsOnly) {
    KeyMatcher m;
    add(m, {kA}, 1);
    add(m, {kCtrl, kA}, 2);
    add(m, {kA, kCtrl}, 3);  // same keys in another order: a set of its own
    add(m, {kW}, 4);

    m.press(kA);
    EXPECT_EQ(drain(m), (std::vector<int>{1}));
    m.release(kA);

    m.press(kCtrl);
    EXPECT_EQ(drain(m), std::vector<int>{});
    m.press(kA);
    EXPECT_EQ(drain(m), (std::vector<int>{2, 3}));

    // Holding other keys does not keep a set from completing.
    m.press(kW);
    EXPECT_EQ(drain(m), (std::vector<int>{4}));
}

TEST(KeyMatcher, RepeatsAndReleasedKeysCompleteNothing) {
    KeyMatcher m;
    add(m, {kCtrl, -10}, 5);
    m.press(-10);
    m.release(-10);
    m.press(kCtrl);
    EXPECT_EQ(m.takeResult(), -1) << "the button was released before Ctrl";
    m.press(-10);
    m.press(-10);  // a repeat while held
    EXPECT_EQ(drain(m), (std::vector<int>{5}));
}

TEST(KeyMatcher, KeysAreCopiedAndBadSetsIgnored) {
    KeyMatcher m;
    std::vector<std::int32_t> keys{kA};
    m.addKeySet(keys.data(), 1, 0);  // 0 is a valid result
    keys[0] = kW;                    // the caller's buffer changes (or is freed)
    m.addKeySet(nullptr, 1, 7);
    m.addKeySet(keys.data(), 0, 8);
    m.addKeySet(keys.data(), -3, 9);
    // The keys are good here; the result alone makes the set unusable.
    m.addKeySet(keys.data(), 1, -1);  // -1 could never be told from "nothing"
    EXPECT_EQ(m.keySetCount(), 1u);
    m.press(kW);
    EXPECT_EQ(m.takeResult(), -1);
    m.press(kA);
    EXPECT_EQ(m.takeResult(), 0);

    m.clearKeySets();
    // Without this release the next press would be a repeat and give -1 anyway, which would not
    // show that the sets are gone.
    m.release(kA);
    m.press(kA);
    EXPECT_EQ(m.takeResult(), -1);
}

TEST(KeyMatcher, QueueKeepsTheNewestAndResetForgets) {
    KeyMatcher m;
    add(m, {kA}, 1);
    // The release makes each press a new one. Ten more results are produced than the queue holds,
    // and the count must stop at the limit.
    for (std::size_t i = 0; i < KeyMatcher::kMaxQueued + 10; ++i) {
        m.press(kA);
        m.release(kA);
    }
    EXPECT_EQ(drain(m).size(), KeyMatcher::kMaxQueued);

    m.press(kA);
    // Drops the waiting result and the held state of A but keeps the set, so the next press
    // reports 1 again.
    m.reset();
    EXPECT_EQ(m.takeResult(), -1);
    m.press(kA);  // not held any more after the reset
    EXPECT_EQ(m.takeResult(), 1);
}

// Letters give the same code in either case, the keypad has codes of its own, and a keysym without
// a counterpart gives kNoCode.
TEST(VirtualKeys, KeysymsMapToTheStoredCodes) {
    const struct {
        unsigned long keysym;
        int code;
    } cases[] = {
        {XK_a, 65},         {XK_Z, 90},          {XK_0, 48},        {XK_9, 57},
        {XK_F1, 112},       {XK_F17, 128},       {XK_Shift_R, 16},  {XK_Control_L, 17},
        {XK_Alt_L, 18},     {XK_space, 32},      {XK_Return, 13},   {XK_Escape, 27},
        {XK_BackSpace, 8},  {XK_Left, 37},       {XK_Down, 40},     {XK_semicolon, 186},
        {XK_grave, 192},    {XK_backslash, 220}, {XK_KP_5, 101},    {XK_KP_Divide, 111},
        {XK_Print, 44},     {XF86XK_AudioPlay, 179}, {XK_Caps_Lock, 20}, {XK_dead_acute, kNoCode},
    };
    for (const auto& c : cases) EXPECT_EQ(virtualKeyOfKeysym(c.keysym), c.code) << std::hex << c.keysym;
    // Buttons get negative codes, so they can share a set with keys without clashing; the middle
    // button and the wheel have none.
    EXPECT_EQ(codeOfPointerButton(1), -10);
    EXPECT_EQ(codeOfPointerButton(3), -11);
    EXPECT_EQ(codeOfPointerButton(2), kNoCode);
    EXPECT_EQ(codeOfPointerButton(4), kNoCode);
}

}  // namespace
}  // namespace inputwatch
