// The home page as a widget, offscreen: tab clicks switch the page view with the
// page lifecycle and store the mode; the power button flips the power.

#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTest>

#include <fstream>

#include "FakeScheduler.h"
#include "OffscreenApp.h"
#include "TempDir.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "model/store/FileWriter.h"
#include "pages/home/HomePage.h"
#include "pages/ProgramPages.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

// Gives the home page real preference stores in a temporary folder, a product manager and a clock
// that the test moves by hand. The order of the members matters: each is built after what it
// refers to and destroyed before it, so the service goes before its store and the store before the
// folder. The page reads its services through the context, which holds plain pointers, so the
// harness must outlive the page.
struct HomeHarness {
    HomeHarness() {
        luxa::test::offscreenApp();
        registerProgramPages();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the store is made from it.
        std::ofstream(dir / "config.json") << R"({"modeIndex": 0})";
        store = std::make_unique<model::PreferencesStore>(dir / "config.json");
        preferences = std::make_unique<model::PreferencesService>(*store);
        context.services.products = &products;
        context.services.preferences = preferences.get();
    }
    // A destructor's body runs before the members are destroyed, so the flush happens while the
    // temporary folder still exists.
    ~HomeHarness() { model::FileWriter::shared().flush(); }

    luxa::test::TempDir dir;
    FakeScheduler clock;
    shell::LanguageState language{1};
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    std::unique_ptr<model::PreferencesStore> store;
    std::unique_ptr<model::PreferencesService> preferences;
    shell::PageContext context{language, clock};
};

TEST(HomePageWidget, TabClicksSwitchThePageViewAndThePowerButtonFlipsThePower) {
    HomeHarness h;
    auto bar = model::createProductModel(9);
    bar->type = 9;
    bar->port = "/dev/ttyUSB0";
    bar->name = "bar";
    h.products.products->push_back(bar);
    // The page finds its product through the shared selection, so the id must be that of the bar
    // just added.
    h.selection.selectedId = bar->getIdentityID();

    HomePage page(h.context);
    page.resize(1280, 720);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.selectInitialModeTab();
    h.clock.advance(200ms);
    EXPECT_EQ(page.homeState().currentTab(), 0);
    // The view's index is the tab's number plus one here: tab 0 shows index 1, and tab 3 below
    // shows index 4.
    EXPECT_EQ(page.pageView()->currentIndex(), 1);

    auto* special = page.findChild<QWidget*>("ModeTab-special");
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->isVisible()) << "a light bar has a page of its own";
    auto* white = page.findChild<QWidget*>("ModeTab-whiteMode");
    ASSERT_NE(white, nullptr);
    EXPECT_GT(white->y(), special->y());

    QTest::mouseClick(white, Qt::LeftButton);
    EXPECT_FALSE(page.tabPage(1)->state().isShown()) << "every tab page closes at once";
    // The old page is closed at the click but stays in view until the 200 ms are over, so 199 ms
    // must change nothing and one more must switch.
    h.clock.advance(199ms);
    EXPECT_EQ(page.pageView()->currentIndex(), 1);
    h.clock.advance(1ms);
    EXPECT_EQ(page.pageView()->currentIndex(), 4);
    EXPECT_EQ(page.homeState().currentTab(), 3);
    EXPECT_TRUE(page.tabPage(4)->state().isShown());
    // The fallback of -1 is no tab's number, so a mode that was not stored cannot pass for a
    // stored one.
    EXPECT_EQ(h.store->json().value("modeIndex", -1), 3);

    auto* power = page.findChild<QWidget*>("PowerButton");
    ASSERT_NE(power, nullptr);
    QTest::mouseClick(power, Qt::LeftButton);
    EXPECT_FALSE(page.homeState().powerOn());
    QTest::mouseClick(power, Qt::LeftButton);
    EXPECT_TRUE(page.homeState().powerOn());
}

}  // namespace
}  // namespace luxa::pages
