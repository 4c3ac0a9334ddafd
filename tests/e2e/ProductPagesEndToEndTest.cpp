// The start and the product page with the real program and simulated light bars:
// lights started by the preferences alone follow the painted screen, and the
// linkage tile drives every bar at once.

#include <gtest/gtest.h>

#include <chrono>

#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "PaintedScreen.h"
#include "SimulatedBars.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

// A default bar (direction "all", 4/6/12/6/4 lamps, not mirrored) in front of the
// screen painted red on the right, blue on the left, yellow along the top, in lamp
// order: rightBottom, right (bottom to top), top (right to left), left (top to
// bottom), leftBottom.
const std::string kPaintedBar = std::string("RRRR") + "RRRRRR" + "RRYYYYYYYYBB" + "BBBBBB" + "BBBB";

// The window goes to the middle of the screen, where no capture area reaches.
void clearTheEdges(LuxaSession& luxa) { luxa.window()->move(320, 180); }

TEST(ProductPagesEndToEnd, LightsAtStartFollowThePaintedEdgesWithoutAClick) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa({{bar.portPath()}, {{"isStartAppLightKey", true}, {"isStartAppSyncKey", true}}});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    clearTheEdges(luxa);
    ASSERT_TRUE(paintScreen(redRightBlueLeftYellowTop()));

    EXPECT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == kPaintedBar; }, 30s))
        << "last frame: " << lastLampLetters(bar) << "\n" << luxa.errorLog();
    EXPECT_EQ(luxa.savedPreferences().value("modeIndex", -1), 0) << "sync mode";
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

TEST(ProductPagesEndToEnd, TheLinkageTileDrivesBothBars) {
    devsim::DeviceSimulator first(devsim::DeviceProfile::lightBar());
    devsim::DeviceSimulator second(devsim::DeviceProfile::lightBar());
    first.runInBackground();
    second.runInBackground();
    LuxaSession luxa({{first.portPath(), second.portPath()}, {}});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    clearTheEdges(luxa);
    ASSERT_TRUE(paintScreen(redRightBlueLeftYellowTop()));

    ASSERT_TRUE(luxa.waitUntil([&] { return luxa.findAll("productTile").size() == 2; }, 30s))
        << "two bars, two tiles\n" << luxa.errorLog();
    QWidget* linkage = luxa.find("linkageTile");
    ASSERT_NE(linkage, nullptr) << "two bars offer the linkage tile";
    EXPECT_EQ(colourFrameCount(first) + colourFrameCount(second), 0u) << "no lights before a choice";

    luxa.click(linkage);
    EXPECT_NE(luxa.waitFor("HomePage", 10s), nullptr);
    EXPECT_TRUE(luxa.waitUntil(
        [&] { return lastLampLetters(first) == kPaintedBar && lastLampLetters(second) == kPaintedBar; }, 30s))
        << "first: " << lastLampLetters(first) << "\nsecond: " << lastLampLetters(second) << "\n" << luxa.errorLog();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

}  // namespace
}  // namespace luxa::test
