// Every screen luxa-screens draws, at the 1280 x 720 window of a 1920 x 1080
// screen and at the window of a 2560 x 1440 screen, checked as a person meets
// it: clicks land on the controls where they are drawn, controls do not overlap,
// pictures stay clear of controls and texts fit their boxes.

#include <QWidget>

#include <gtest/gtest.h>

#include "LayoutAudit.h"
#include "OffscreenApp.h"
#include "ScreenFixtures.h"

namespace luxa::test {
namespace {

struct ScreenCase {
    int width;
    int height;
};

class ScreenLayoutTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenLayoutTest, EveryScreenTakesClicksWhereItDrawsAndFitsItsTexts) {
    offscreenApp();
    screens::ScreenFixtures fixtures(GetParam().width, GetParam().height);
    int screensSeen = 0;
    const int failures = fixtures.renderAll([&](QWidget& screen, const QString& name) {
        ++screensSeen;
        for (const QString& fault : auditLayout(screen)) ADD_FAILURE() << qPrintable(name) << ": " << qPrintable(fault);
        return true;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_GT(screensSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::Values(ScreenCase{1920, 1080}, ScreenCase{2560, 1440}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace luxa::test
