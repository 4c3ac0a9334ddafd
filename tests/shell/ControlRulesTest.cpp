// The common controls' rules: the slider's percentage and event gate, the grid's
// rows, the per-action throttle and the key-cap button's tap and fill.

#include <gtest/gtest.h>

#include "FakeScheduler.h"
#include "model/KeyedThrottle.h"
#include "shell/controls/ActionThrottle.h"
#include "shell/controls/KeyCapRules.h"
#include "shell/controls/RowGridLayout.h"
#include "shell/controls/SliderMath.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

TEST(SliderPercent, RaisedToTheLowestFractionCappedAtTheTopAndSafeOnAnEmptyRange) {
    struct Case {
        double value, min, max, lowest;
        const char* text;
    };
    // The fraction is (value - min) / (max - min): 55 in 10..100 gives 45 / 90, so 50%, and 150
    // gives about 1.56, capped at 100%. With max = min there is no fraction: a value at max shows
    // 100%, one below it the lowest fraction, here 0.2 and so 20%.
    const Case cases[] = {
        {10, 10, 100, 0.1, "10%"},  // 0 raised to the lowest fraction
        {100, 10, 100, 0.1, "100%"},
        {55, 10, 100, 0, "50%"},
        {150, 10, 100, 0, "100%"},
        {0.5, 0, 1, 0, "50%"},
        {5, 5, 5, 0, "100%"},     // max = min: no division by zero
        {4, 5, 5, 0.2, "20%"},
        {-3, 0, 10, 0, "0%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sliderPercentText(c.value, c.min, c.max, c.lowest), c.text)
            << c.value << " in " << c.min << ".." << c.max;
    }
}

TEST(SliderEventGate, PassesEventsSixMillisecondsAfterTheLastPassedOne) {
    FakeScheduler clock;
    SliderEventGate gate(clock);
    EXPECT_TRUE(gate.pass()) << "the first event of a drag passes";
    clock.advance(3ms);
    EXPECT_FALSE(gate.pass());
    clock.advance(3ms);
    EXPECT_TRUE(gate.pass()) << "6 ms after the last passed event, though 3 ms after the last event";

    // A fast drag with events 2 ms apart still moves the value every 6 ms.
    int passed = 0;
    // The gate last passed just before the loop. Events at 2 and 4 ms are refused and the one at 6
    // ms passes, so one in three gets through: 10 of 30.
    for (int i = 0; i < 30; ++i) {
        clock.advance(2ms);
        passed += gate.pass() ? 1 : 0;
    }
    EXPECT_EQ(passed, 10);
}

TEST(RowGrid, FullRowsThenTheRemainder) {
    using Rows = std::vector<GridRow>;
    // Each row is its first index and its number of items: 7 items by 3 start at 0, 3 and 6, the
    // last row holding 1.
    EXPECT_EQ(rowGridLayout(7, 3), (Rows{{0, 3}, {3, 3}, {6, 1}}));
    EXPECT_EQ(rowGridLayout(6, 3), (Rows{{0, 3}, {3, 3}}));
    EXPECT_EQ(rowGridLayout(0, 3), Rows{});
    EXPECT_EQ(rowGridLayout(2, 0), (Rows{{0, 1}, {1, 1}})) << "a per-row count below 1 counts as 1";
}

TEST(ActionThrottle, EachActionHasItsOwnPause) {
    FakeScheduler clock;
    model::KeyedThrottle keyed(clock);
    ActionThrottle throttle(keyed);
    int closes = 0, minimises = 0;
    auto close = [&] { ++closes; };
    auto minimise = [&] { ++minimises; };

    EXPECT_TRUE(throttle.run("minimise", minimise, 500));
    EXPECT_TRUE(throttle.runDefault("close", close)) << "a minimise does not swallow a close";
    // The default pause is 350 ms: refused at 349, allowed at 350. The refused try in between does
    // not start the pause again.
    clock.advance(349ms);
    EXPECT_FALSE(throttle.runDefault("close", close));
    clock.advance(1ms);
    EXPECT_TRUE(throttle.runDefault("close", close));
    EXPECT_FALSE(throttle.run("minimise", minimise, 500));
    // Brings the clock to 500 ms after the first minimise. The refused try at 350 ms did not
    // count, or this would be refused as well.
    clock.advance(150ms);
    EXPECT_TRUE(throttle.run("minimise", minimise, 500));
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(minimises, 2);
}

TEST(KeyCap, FullButtonsRefuseNewSelectionsAndDisabledOnesGoDark) {
    // The first flag says that the selection is full, the second that this button is selected.
    EXPECT_EQ(keyCapTap(false, false), KeyCapTap::toggle);
    EXPECT_EQ(keyCapTap(true, true), KeyCapTap::toggle) << "a selected one may always be released";
    EXPECT_EQ(keyCapTap(true, false), KeyCapTap::showFullMessage);

    const KeyCapColours c{0xFF475DD5, 0x00FFFFFF, 0xFF414858};
    // With the first flag set, a selected button takes the first colour whatever the last flag
    // says; that flag only chooses between the third and the second colour of an unselected one.
    // With the first flag off, even a selected button gets a fixed fill that is not among the
    // three colours.
    EXPECT_EQ(keyCapFill(c, true, true, true), 0xFF475DD5u);
    EXPECT_EQ(keyCapFill(c, true, false, true), 0xFF414858u);
    EXPECT_EQ(keyCapFill(c, true, false, false), 0x00FFFFFFu);
    EXPECT_EQ(keyCapFill(c, false, true, false), 0xC8000000u);
}

}  // namespace
}  // namespace luxa::shell
