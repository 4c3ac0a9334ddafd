// The window size and the scale of every length of the interface: on any screen
// and at any device pixel ratio, the design canvas's full width and height map
// onto the window's logical width and height.

#include <gtest/gtest.h>

#include "shell/ui/UiScale.h"

namespace luxa::shell {
namespace {

struct ScaleCase {
    int screenW, screenH;
    double pixelRatio;
    double windowW, windowH;  // logical pixels
};

TEST(UiScale, CanvasMapsOntoTheWindowAtEveryPixelRatio) {
    // Height ratio 0.75 on landscape screens; the window is 16:9 of 3/4 of the
    // screen's logical height.
    const ScaleCase cases[] = {
        {1920, 1080, 1, 1440, 810},
        {1920, 1080, 2, 720, 405},
        {2560, 1440, 1, 1920, 1080},
        {2560, 1440, 2, 960, 540},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + " @" + std::to_string(c.pixelRatio));
        UiScale scale;
        scale.setRatios(0.75, 0.75);
        scale.setScreen(c.screenW, c.screenH, c.pixelRatio);
        const WindowSize size = scale.computeWindowSize();
        EXPECT_DOUBLE_EQ(size.width, c.windowW);
        EXPECT_DOUBLE_EQ(size.height, c.windowH);
        EXPECT_NEAR(scale.scaleWidth(1920), c.windowW, 1e-9);
        EXPECT_NEAR(scale.scaleHeight(1080), c.windowH, 1e-9);
        EXPECT_NEAR(scale.scaleWidth(960), c.windowW / 2, 1e-9);
        EXPECT_DOUBLE_EQ(scale.heightRatio(), 0.75) << "the ratio that is read stays";
    }
}

TEST(UiScale, PortraitScreenKeepsTheWidthRatioAndDerivesTheHeight) {
    UiScale scale;
    scale.setRatios(0.75, 0.5);
    scale.setScreen(1080, 1920, 1);
    const WindowSize size = scale.computeWindowSize();
    EXPECT_DOUBLE_EQ(size.width, 810);
    EXPECT_DOUBLE_EQ(size.height, 810 * 9.0 / 16.0);
    EXPECT_DOUBLE_EQ(scale.widthRatio(), 0.75);
    EXPECT_NEAR(scale.scaleHeight(1080), size.height, 1e-9);
    EXPECT_NEAR(scale.scaleWidth(1920), size.width, 1e-9);
}

TEST(UiScale, DefaultWindowOnAFullHdScreenIs1280By720AndBadInputKeepsSafeValues) {
    UiScale scale;
    scale.setScreen(0, -5, 0);  // an unreadable screen and a ratio of nothing
    const WindowSize size = scale.computeWindowSize();
    EXPECT_DOUBLE_EQ(size.width, 1280);
    EXPECT_DOUBLE_EQ(size.height, 720);
    EXPECT_DOUBLE_EQ(scale.scaleHeight(30), 20);
}

}  // namespace
}  // namespace luxa::shell
