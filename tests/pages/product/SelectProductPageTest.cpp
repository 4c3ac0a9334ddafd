// The product selection page: what a tap selects, the tiles and the status line,
// the lights switched on at start (on the fake scheduler), and a tap on a tile of
// the real widget, offscreen.

#include <gtest/gtest.h>

#include <QTest>


#include "DeviceListFakes.h"
#include "OffscreenApp.h"
#include "model/LinkedGroup.h"
#include "pages/product/SelectProductPage.h"
#include "pages/product/SelectProductPageState.h"
#include "shell/page/LanguageState.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;
using pages::SelectProductPageState;

// The expected id of a device is its number, its port and its name joined by dashes. The number
// and the port repeat the arguments that report() gives to reportedProduct, so a change in one
// place needs the same change in the other.
constexpr const char* kBarA = "1-ttyUSB0-Kandrel Luxa Three M5";
constexpr const char* kBarB = "9-ttyUSB1-NIMRA Zavel";

// Builds the page state on the fake stores and scheduler and notes where it navigates. The harness
// and the language are declared before the state that is built from them, so the state is
// destroyed first.
struct ProductPageFixture {
    ProductPageFixture() {
        state = std::make_unique<SelectProductPageState>(language, h.scheduler, h.controller.get(), h.products,
                                                         &h.stores.preferences());
        state->setGoCallback([this](const std::string& page, const std::string& id) {
            went.push_back(page + " " + id);
            // The preference is read inside the callback because a test needs its value at the
            // moment of navigation. Read after the test's steps, it could not show whether the
            // write came before or after the page change.
            modeIndexAtGo = h.stores.preferences().getPreference("modeIndex").value_or(model::Json(-1)).get<int>();
        });
    }
    // The count is cumulative: 0 sends an empty list, 1 sends the device on ttyUSB0, and 2 or more
    // sends both, with the ttyUSB1 device second.
    void report(int devices) {
        model::ProductList list;
        if (devices >= 1) list.push_back(reportedProduct(1, "ttyUSB0"));
        if (devices >= 2) list.push_back(reportedProduct(9, "ttyUSB1"));
        h.controller->onDeviceFindStatus(h.report(list));
    }

    DeviceListHarness h;
    shell::LanguageState language{1};
    std::unique_ptr<SelectProductPageState> state;
    std::vector<std::string> went;
    // -2 means that the callback never ran, while -1 means that it ran and found no stored mode
    // index.
    int modeIndexAtGo = -2;
};

TEST(SelectProductPage, SelectProductDecisionTable) {
    struct Case {
        const char* name;
        int devices;
        int index;
        bool forceLinked;
        std::vector<std::string> went;
        bool linked;
        std::string selectedId;
    };
    // An index equal to the device count is the linkage tile when two devices are there: tiles 0
    // and 1 are the devices, tile 2 the group. With one device that tile does not exist, so index
    // 1 selects nothing. Forcing the link works even with one device and wins over the index.
    const std::vector<Case> cases{
        {"one device: the tap selects it alone", 1, 0, false, {std::string("HomePage ") + kBarA}, false, kBarA},
        {"two devices: the second tile", 2, 1, false, {std::string("HomePage ") + kBarB}, false, kBarB},
        {"two devices: the linkage tile", 2, 2, false, {"HomePage 999999-linkName"}, true, "---"},
        {"forced linked", 1, 0, true, {"HomePage 999999-linkName"}, true, "---"},
        {"one device: no linkage tile past it", 1, 1, false, {}, false, "---"},
        {"negative index", 2, -1, false, {}, false, "---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProductPageFixture f;
        f.report(c.devices);
        // A marker no device has, set after the report. Where it is still there at the end,
        // selectProduct left the single selection alone, which is expected both for refused taps
        // and for the linked group.
        f.h.selection.selectedId = "---";
        f.state->selectProduct(c.index, c.forceLinked);
        EXPECT_EQ(f.went, c.went);
        EXPECT_EQ(f.h.selection.isLinkage, c.linked);
        EXPECT_EQ(f.h.selection.selectedId, c.selectedId);
        if (c.linked) {
            // The group has to be checked before it is dereferenced on the next line. In the
            // forced row it holds just the one reported device.
            ASSERT_TRUE(f.h.products.linkedGroup);
            EXPECT_EQ(f.h.products.linkedGroup->devices->size(), static_cast<std::size_t>(c.devices));
        }
    }
}

TEST(SelectProductPage, TilesAndStatusLine) {
    ProductPageFixture f;
    f.h.controller->onDeviceFindStatus(f.h.report({}, "usbOccupy"));
    EXPECT_TRUE(f.state->tiles().empty());
    EXPECT_EQ(f.state->statusLine(), "Some USB may be occupied by other applications, resulting in inability to open");

    f.report(1);
    ASSERT_EQ(f.state->tiles().size(), 1u);
    EXPECT_EQ(f.state->tiles()[0].image, "assets/images/tervo_2.png");
    EXPECT_EQ(f.state->tiles()[0].label, "Kandrel Luxa Three M5");
    EXPECT_EQ(f.state->statusLine(), "") << "the status only shows without devices";

    f.report(2);
    const auto tiles = f.state->tiles();
    // Two device tiles and the linkage tile behind them. The single device above got one tile, so
    // the linkage tile appears once there is something to link.
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[1].image, "assets/images/nimra_zavel.png");
    EXPECT_TRUE(tiles[2].isLinkage);
    EXPECT_EQ(tiles[2].image, "assets/images/link_icon.png");
    EXPECT_EQ(tiles[2].label, "Linkage Products");
}

TEST(SelectProductPage, TileImagesByProductType) {
    // Types 7 and 11 share an image, both negative types show the link icon, and types without an
    // image of their own, here 2 and 42, fall back to the product image.
    const std::vector<std::pair<int, std::string>> table{
        {1, "tervo_2.png"},      {0, "tervo_3.png"},       {6, "tervo_3_V8Q.png"}, {7, "tervo_3_T9.png"},
        {11, "tervo_3_T9.png"},  {9, "nimra_zavel.png"},   {10, "usb_icon.png"},   {-1, "link_icon.png"},
        {-7, "link_icon.png"},   {2, "tervo_product.png"}, {42, "tervo_product.png"},
    };
    for (const auto& [type, image] : table) {
        EXPECT_EQ(pages::productTileImage(type), "assets/images/" + image) << "type " << type;
    }
}

// ---- lights at start --------------------------------------------------------------

TEST(SelectProductPage, LightsAtStartFollowTheFirstReportWithADevice) {
    struct Case {
        const char* name;
        bool lightPreference;
        bool syncPreference;
        Millis deviceAt;  // when the first device is reported (after the page's creation)
        Millis expectedAt;  // when the linked group is selected; 0: never
    };
    // The first look comes 2000 ms after create(), so a device known at 500 ms still waits for it.
    // A device reported at 5000 ms, after that look, is taken at the moment of its report, and one
    // at 16000 ms comes too late. The last row has sync on and lights off, which shows that sync
    // alone starts nothing.
    const std::vector<Case> cases{
        {"device there before the first look", true, false, 500ms, 2000ms},
        {"device reported later in the window", true, false, 5000ms, 5000ms},
        {"device reported after the window", true, false, 16000ms, 0ms},
        {"preference off", false, true, 500ms, 0ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProductPageFixture f;
        // The fixture has already built the page state, so these values count only if the state
        // reads them later than its constructor.
        f.h.stores.preferences().saveIsStartAppLightKey(c.lightPreference);
        f.h.stores.preferences().saveIsStartAppSyncKey(c.syncPreference);
        f.h.stores.preferences().saveModeIndex(4);
        Millis wentAt{0};
        // Replaces the fixture's callback so that the time of the navigation is noted too;
        // modeIndexAtGo stays unset in this test.
        f.state->setGoCallback([&](const std::string& page, const std::string& id) {
            f.went.push_back(page + " " + id);
            wentAt = f.h.scheduler.elapsed();
        });
        const Millis created = f.h.scheduler.elapsed();
        f.state->create();
        f.h.scheduler.advance(c.deviceAt);
        f.report(2);
        // Reports keep coming every second.
        for (int i = 0; i < 20; ++i) {
            // With a device at 500 ms the first step runs to 1500 ms and the second to 2500 ms, so
            // the look at 2000 ms falls inside a step. The repeated reports would show up as
            // further entries in went if the group were selected again.
            f.h.scheduler.advance(1000ms);
            f.report(2);
        }
        if (c.expectedAt == 0ms) {
            EXPECT_TRUE(f.went.empty());
        } else {
            EXPECT_EQ(f.went, std::vector<std::string>{"HomePage 999999-linkName"}) << "once per run";
            EXPECT_EQ(wentAt - created, c.expectedAt);
            EXPECT_TRUE(f.h.selection.isLinkage);
        }
        // Checked for all rows: the waiting must be over whether the group was entered, the window
        // ran out or the preference was off.
        EXPECT_FALSE(f.state->isAutoStartPending());
    }
}

// The mode index starts at 5 and has to be 0 when the callback runs, so the sync mode must be
// stored before the navigation and not after it.
TEST(SelectProductPage, BothStartPreferencesStoreSyncModeBeforeTheGroupIsEntered) {
    ProductPageFixture f;
    f.h.stores.preferences().saveIsStartAppLightKey(true);
    f.h.stores.preferences().saveIsStartAppSyncKey(true);
    f.h.stores.preferences().saveModeIndex(5);
    f.report(1);
    f.state->create();
    f.h.scheduler.advance(2000ms);
    EXPECT_EQ(f.went, std::vector<std::string>{"HomePage 999999-linkName"});
    EXPECT_EQ(f.modeIndexAtGo, 0);
}

TEST(SelectProductPage, TheStartStepDiesWithThePage) {
    ProductPageFixture f;
    f.h.stores.preferences().saveIsStartAppLightKey(true);
    f.state->create();
    // The page goes while its start step is still waiting. The report and the 3000 ms that follow,
    // well past the look at 2000 ms, must find neither a listener nor a timer that leads back to
    // it.
    f.state.reset();
    EXPECT_FALSE(f.h.controller->hasPageListener("SelectProductPage"));
    f.report(1);
    f.h.scheduler.advance(3000ms);
    EXPECT_TRUE(f.went.empty());
}

// ---- the widget -------------------------------------------------------------------

TEST(SelectProductPageWidget, ATapOnATileSelectsItsDevice) {
    // Qt needs its application object before the first widget is constructed.
    luxa::test::offscreenApp();
    DeviceListHarness h;
    shell::LanguageState language(1);
    shell::PageContext context{language, h.scheduler};
    // The context carries plain pointers into the harness, which is declared before the page and
    // so outlives it.
    context.services.products = &h.products;
    context.services.preferences = &h.stores.preferences();
    context.services.deviceList = h.controller.get();
    pages::SelectProductPage page(context, nullptr);
    std::vector<std::string> went;
    page.setGoCallback([&](const std::string& name, const std::string& id) { went.push_back(name + " " + id); });
    page.resize(1280, 720);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(page.tileButtons().empty());

    h.controller->onDeviceFindStatus(h.report({reportedProduct(1, "ttyUSB0"), reportedProduct(9, "ttyUSB1")}));
    ASSERT_EQ(page.tileButtons().size(), 3u) << "a report rebuilds the page";
    // The buttons are fetched again for each click, because a report rebuilds the page and
    // pointers kept from before it may be stale.
    QTest::mouseClick(page.tileButtons()[1], Qt::LeftButton);
    EXPECT_EQ(went, std::vector<std::string>{std::string("HomePage ") + kBarB});
    EXPECT_EQ(h.selection.selectedId, kBarB);

    QTest::mouseClick(page.tileButtons()[2], Qt::LeftButton);
    EXPECT_EQ(went.back(), "HomePage 999999-linkName");
    EXPECT_TRUE(h.selection.isLinkage);
}

}  // namespace
}  // namespace luxa::test
