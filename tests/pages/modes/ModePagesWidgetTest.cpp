// One main path per mode page as widgets, offscreen: tap an LED, tap a swatch,
// save a preset; pick a speed; pick 21:9; pick warm.

#include <gtest/gtest.h>

// Before any Qt header: the engine fakes name a variable "slots".
#include "ModesFixture.h"
#include "OffscreenApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/ConfigStores.h"
#include "pages/modes/ModePages.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/controls/MySlider.h"
#include "shell/controls/SliderMath.h"
#include "shell/dialogs/DialogOverlay.h"
#include "shell/dialogs/DialogService.h"
#include "shell/dialogs/Toast.h"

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

// A deleted preset's swatch slides out of the list, which keeps the other
// swatches as they are (no slide-in of the whole list), whether the page's
// delete or the swatch's animation ends first; the swatches left still apply
// their own presets.
TEST_F(ModePagesWidgetTest, ColourPageDeleteLetsOnlyThatSwatchGo) {
    addBar("A", 2, 3, 6, 3, 2);
    auto ctx = context();
    auto page = showPage<ColorPage>(ctx);
    page->show();
    for (const char* name : {"one", "two", "three"}) page->confirmNewPreset(name);
    ASSERT_EQ(page->presetList()->itemCount(), 3u);
    const auto ids = page->presetList()->itemIds();

    page->colorState().applyPresetAt(1);
    page->colorState().deleteSelectedColorPreset();
    clock.advance(std::chrono::milliseconds(shell::AnimatedItemList::kRemoveMs));  // the page's delete first
    ASSERT_EQ(page->colorState().presets().size(), 2u);
    luxa::test::settle(250);
    EXPECT_EQ(page->presetList()->itemIds(), (std::vector<std::string>{ids[0], ids[2]}));

    page->colorState().applyPresetAt(1);
    page->colorState().deleteSelectedColorPreset();
    luxa::test::settle(250);  // the swatch's animation first
    clock.advance(std::chrono::milliseconds(shell::AnimatedItemList::kRemoveMs));
    EXPECT_EQ(page->presetList()->itemIds(), std::vector<std::string>{ids[0]});
    ASSERT_EQ(page->colorState().presets().size(), 1u);
    EXPECT_EQ(page->colorState().presets()[0].name, "one");

    auto* swatch = page->findChild<PresetSwatch*>("ColorPage-buildBarItem-0");
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->presetId(), page->colorState().presets()[0].id);
}

TEST_F(ModePagesWidgetTest, SyncPagePickSpeed) {
    addBar("A", 2, 3, 6, 3, 2);
    auto ctx = context();
    auto page = showPage<SyncPage>(ctx);
    QTest::mouseClick(page->speedPicker().option(2), Qt::LeftButton);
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

// The speed column slides in like the page lists: once the page is set up, and
// again on every later visit.
TEST_F(ModePagesWidgetTest, SyncPageSpeedsSlideInOnEveryVisit) {
    addBar("A", 2, 3, 6, 3, 2);
    auto ctx = context();
    SyncPage page(ctx, nullptr);
    page.resize(1280, 720);
    shell::AnimatedItemList* column = page.speedPicker().column();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->itemCount(), 3u);
    page.ensureCreated();
    EXPECT_FALSE(column->entrancePlaying()) << "not before the page is set up";
    clock.advance(SyncPageState::kInitDelay);
    EXPECT_TRUE(column->entrancePlaying()) << "the first visit";
    EXPECT_FALSE(page.syncState().initialising());

    column->finishAnimations();
    page.closePage();
    EXPECT_FALSE(column->entrancePlaying());
    page.showPage();
    EXPECT_TRUE(column->entrancePlaying()) << "a later visit";
    column->finishAnimations();
    page.closePage();
    page.showPage();
    EXPECT_TRUE(column->entrancePlaying()) << "and the one after";
    // The speeds still answer taps once they have slid in.
    column->finishAnimations();
    QTest::mouseClick(page.speedPicker().option(0), Qt::LeftButton);
    EXPECT_EQ(stores.preferences().getSyncSpeed(), 0.95);
}

// The brightness the user left shows on the slider when the program starts
// again: the slider follows the state once it has loaded, not its first value.
TEST_F(ModePagesWidgetTest, SyncPageShowsTheStoredBrightnessAfterARestart) {
    addBar("A", 2, 3, 6, 3, 2);
    stores.preferences().saveSyncLightRate(37);
    stores.flush();
    model::ConfigStores restarted(model::ConfigFolders{dir / "user", dir / "assets"});
    auto ctx = context();
    ctx.services.stores = &restarted;
    ctx.services.preferences = &restarted.preferences();
    auto page = showPage<SyncPage>(ctx);
    auto* slider = page->findChild<shell::MySlider*>("SyncPage-brightness");
    ASSERT_NE(slider, nullptr);
    EXPECT_DOUBLE_EQ(page->syncState().brightnessPercent(), 37);
    EXPECT_DOUBLE_EQ(slider->value(), 37);
    EXPECT_EQ(slider->percentText().toStdString(),
              shell::sliderPercentText(37, kMinSyncBrightness, kMaxSyncBrightness, 0));
}

// The new preset's name dialog: an empty name is refused with a notice that says
// what is missing, the dialog stays; a name and Enter save the preset.
TEST_F(ModePagesWidgetTest, ColourPageRefusesAnEmptyPresetNameAndSaysWhy) {
    addBar("A", 2, 3, 6, 3, 2);
    QWidget window;
    window.resize(1280, 720);
    auto* overlay = new shell::DialogOverlay(&window);
    shell::DialogService dialogs(clock, *overlay);
    auto ctx = context();
    ctx.services.dialogs = &dialogs;
    auto page = showPage<ColorPage>(ctx);
    page->setParent(&window);
    page->show();
    overlay->raise();
    window.show();
    QApplication::setActiveWindow(&window);

    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    clock.advance(shell::DialogService::kOpenDelay);
    QPushButton* sure = nullptr;
    for (auto* button : overlay->findChildren<QPushButton*>()) {
        if (button->text().toStdString() == language.translate("sure")) sure = button;
    }
    ASSERT_NE(sure, nullptr);
    QTest::mouseClick(sure, Qt::LeftButton);
    auto* toast = window.findChild<QWidget*>("Toast");
    ASSERT_NE(toast, nullptr) << "the refusal says why";
    EXPECT_EQ(overlay->dialogCount(), 1u) << "the dialog stays for the name";
    EXPECT_TRUE(page->colorState().presets().empty());

    auto* field = overlay->findChild<QLineEdit*>("DialogTextField");
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "Evening");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(overlay->dialogCount(), 0u);
    ASSERT_EQ(page->colorState().presets().size(), 1u);
    EXPECT_EQ(page->colorState().presets()[0].name, "Evening");
    page->setParent(nullptr);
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
