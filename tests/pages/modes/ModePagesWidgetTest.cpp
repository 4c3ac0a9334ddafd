// One main path per mode page as widgets, offscreen: tap an LED, tap a swatch,
// save a preset; pick a speed; pick 21:9; pick warm.

#include <gtest/gtest.h>

// Before any Qt header: the engine fakes name a variable "slots".
#include "ModesFixture.h"
#include "OffscreenApp.h"

#include <QTest>

#include "pages/modes/ModePages.h"
#include "shell/dialogs/DialogService.h"

namespace luxa::pages::test {
namespace {

using model::RgbColor;
using namespace std::chrono_literals;

class ModePagesWidgetTest : public ModesFixture {
protected:
    void SetUp() override { luxa::test::offscreenApp(); }

    shell::PageContext context() {
        shell::PageContext result{language, clock};
        result.services.products = &products;
        result.services.stores = &stores;
        result.services.colorOutput = &output;
        result.services.modeControllers = &registry();
        return result;
    }
    template <class Page>
    std::unique_ptr<Page> showPage(shell::PageContext& ctx) {
        auto page = std::make_unique<Page>(ctx, nullptr);
        page->resize(1280, 720);
        page->ensureCreated();
        clock.advance(10ms);
        page->showPage();
        clock.advance(600ms);
        return page;
    }
};

TEST_F(ModePagesWidgetTest, ColourPageTapLedSwatchAndSavePreset) {
    addBar("A", 2, 3, 6, 3, 2);
    auto ctx = context();
    auto page = showPage<ColorPage>(ctx);
    page->show();
    QTest::mouseClick(&page->outline(), Qt::LeftButton, {}, page->outline().cellRect(3).center());
    EXPECT_TRUE(page->colorState().ledSelection().at(3));
    QTest::mouseClick(page->hueSwatch(0), Qt::LeftButton);  // red
    EXPECT_EQ(flatSides(deviceThread.last()).at(3), (RgbColor{255, 0, 0}));
    page->confirmNewPreset("mine");
    ASSERT_EQ(page->colorState().presets().size(), 1u);
    EXPECT_EQ(page->colorState().presets()[0].rightLightList.at(1), (RgbColor{255, 0, 0}));
}

TEST_F(ModePagesWidgetTest, SyncPagePickSpeed) {
    addBar("A", 2, 3, 6, 3, 2);
    auto ctx = context();
    auto page = showPage<SyncPage>(ctx);
    QTest::mouseClick(page->speedPanel().option(2), Qt::LeftButton);
    EXPECT_EQ(stores.preferences().getSyncSpeed(), 0.1);
    EXPECT_EQ(products.currentModeAttribute()->syncSettings.smoothing, 0.1);
    QTest::mouseClick(&page->musicSwitch(), Qt::LeftButton);
    EXPECT_TRUE(page->musicSwitch().isOn());
    // The blink dims to the dark drawing, not to black.
    auto* picture = page->findChild<ModeIllustrationView*>();
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->layers().empty());
    EXPECT_EQ(picture->layers().front().path, "assets/images/sync_computer_dark.jpg");
    clock.advance(2000ms);
    EXPECT_EQ(picture->layers().front().path, "assets/images/sync_computer.jpg");
}

TEST_F(ModePagesWidgetTest, MoviePagePick219) {
    addBar("A", 2, 3, 6, 3, 2);
    auto ctx = context();
    auto page = showPage<MoviePage>(ctx);
    QTest::mouseClick(page->aspectButton(1), Qt::LeftButton);
    EXPECT_EQ(products.currentModeAttribute()->movieSettings.captureLayout,
              model::ScreenCaptureColorModeEmun::movie_21_9);
    EXPECT_EQ(stores.preferences().getMovieScreenIndex(), 1);
}

TEST_F(ModePagesWidgetTest, WhitePagePickWarm) {
    addBar("A", 2, 3, 6, 3, 2);
    auto ctx = context();
    auto page = showPage<WhitePage>(ctx);
    QTest::mouseClick(page->presetButton(2), Qt::LeftButton);
    EXPECT_EQ(flatSides(deviceThread.last()), std::vector<RgbColor>(16, RgbColor{255, 120, 10}));
    EXPECT_EQ(stores.preferences().getCoolWarmIndexKey(), 2);
}

}  // namespace
}  // namespace luxa::pages::test
