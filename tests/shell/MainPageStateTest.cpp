/*
 * Checks how the main window's page state reacts to tab clicks, product list changes and an
 * automatic game start, on a fake clock with no real pages or devices. The pages and most of the
 * state's callbacks write to one shared log, so a single comparison covers what happened and in
 * which order. Product selection lives in a shared object that the tests both set up and read
 * back. Page shows are delayed, so the clock has to be advanced before a show can appear in the
 * log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "model/PreferencesService.h"
#include "model/store/FileWriter.h"
#include "shell/frame/MainPageState.h"

namespace luxa::shell {
namespace {

using luxa::test::FakeScheduler;
using namespace std::chrono_literals;
using Log = std::vector<std::string>;

class LoggingPage final : public LifecyclePage {
public:
    LoggingPage(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void showPage() override { log_.push_back("show " + name_); }
    void closePage() override { log_.push_back("close " + name_); }

private:
    std::string name_;
    Log& log_;
};

// Answers from the same product manager the state uses, so the two cannot disagree. Listeners are
// dropped, which is why tests that change the products call onProductListChanged themselves.
class FakeDeviceList final : public DeviceListSource {
public:
    explicit FakeDeviceList(model::ProductManager& products) : products_(products) {}
    bool deviceListEmpty() const override { return products_.products->empty(); }
    void addPageListener(const std::string&, Listener) override {}
    void removePageListener(const std::string&) override {}

private:
    model::ProductManager& products_;
};

class MainPageStateTest : public ::testing::Test {
protected:
    MainPageStateTest() {
        std::filesystem::create_directories(dir / "config");
        std::ofstream(dir / "config" / "config.json") << "{}";
        store = std::make_unique<model::PreferencesStore>(dir / "config" / "config.json");
        preferences = std::make_unique<model::PreferencesService>(*store);
        // Rebuilds are counted instead of logged, so they do not show up in the compared
        // sequences.
        state = std::make_unique<MainPageState>(
            MainPageParts{clock, products, preferences.get(), devices, [this] { log.push_back("selectInitialModeTab"); },
                          [this] { log.push_back("closeAllModeTabs"); }, [this] { log.push_back("syncLinkMode"); },
                          [this] { rebuilds++; }, [this] { log.push_back("armUpdateOffer"); },
                          [this] { log.push_back("checkAdminLocation"); }},
            switcher);
    }
    // The state goes first, while the switcher, clock and stores it works with still exist. The
    // flush then runs before the members are destroyed, so preference writes finish while the
    // temporary folder is still there.
    ~MainPageStateTest() override {
        state.reset();
        model::FileWriter::shared().flush();
    }

    // Adds the product without telling the state or selecting it; a test that needs either does it
    // itself.
    void connectBar(const std::string& port) {
        auto bar = model::createProductModel(1);
        bar->type = 1;
        bar->port = port;
        bar->name = "bar";
        products.products->push_back(bar);
    }

    luxa::test::TempDir dir;
    FakeScheduler clock;
    Log log;
    int rebuilds = 0;
    // Handed to the state through the product manager, so a selection set here is seen by the
    // state and its changes can be read back here.
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    FakeDeviceList devices{products};
    LoggingPage productPage{"product", log}, homePage{"home", log}, settingsPage{"settings", log};
    // The order gives the page indexes: product page 0, home page 1, settings 2. The callback uses
    // the state, which is created later in the constructor body, so no page may be shown before
    // that.
    TopPageSwitcher switcher{clock,
                             {{"SelectProductPage", &productPage}, {"HomePage", &homePage}, {"SettingHomePage", &settingsPage}},
                             [this](int index, bool same) { state->onPageShown(index, same); }};
    std::unique_ptr<model::PreferencesStore> store;
    std::unique_ptr<model::PreferencesService> preferences;
    std::unique_ptr<MainPageState> state;
};

TEST_F(MainPageStateTest, SplashForOneAndAHalfSecondsThenTheAdministratorCheckOnce) {
    switcher.keepRunningWhenLeft("HomePage");
    state->init();
    EXPECT_EQ(log, (Log{"armUpdateOffer"}));
    EXPECT_EQ(selection.topPageIndex, 0);
    clock.advance(1499ms);
    EXPECT_TRUE(state->splash());
    clock.advance(1ms);
    EXPECT_FALSE(state->splash());
    EXPECT_EQ(rebuilds, 1);
    // This reaches 1599 ms: the splash ended at 1500 and the administrator check follows 100 ms
    // later, at 1600.
    clock.advance(99ms);
    EXPECT_EQ(log.size(), 1u);
    clock.advance(1ms);
    EXPECT_EQ(log, (Log{"armUpdateOffer", "checkAdminLocation"}));
    clock.advance(10s);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(MainPageStateTest, TheHomePageIsOfferedOnlyWithAUsableProduct) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(state->visibleNames(), (Names{"SelectProductPage", "SettingHomePage"}));
    connectBar("/dev/ttyUSB0");
    EXPECT_FALSE(state->hasProducts()) << "connected but not chosen";
    selection.selectedId = products.products->front()->getIdentityID();
    EXPECT_EQ(state->visibleNames(), (Names{"SelectProductPage", "HomePage", "SettingHomePage"}));
    // This is the value the state itself writes when nothing is selected; linkage alone then makes
    // the connected product usable.
    selection.selectedId = "---";
    selection.isLinkage = true;
    EXPECT_TRUE(state->hasProducts());
}

TEST_F(MainPageStateTest, SwitchesRecordTheTopPageAndLeaveTheHomePageRunning) {
    switcher.keepRunningWhenLeft("HomePage");
    connectBar("/dev/ttyUSB0");
    selection.selectedId = products.products->front()->getIdentityID();
    state->onClickTabView("HomePage", false);
    EXPECT_EQ(selection.topPageIndex, 1);
    clock.advance(100ms);
    // The switcher starts on the product page, so that page is closed although its show was never
    // logged.
    EXPECT_EQ(log, (Log{"close product", "show home", "selectInitialModeTab"}));
    log.clear();
    state->onClickTabView("SettingHomePage", false);
    EXPECT_EQ(selection.topPageIndex, 1) << "the settings keep the index";
    clock.advance(100ms);
    EXPECT_EQ(log, (Log{"show settings", "selectInitialModeTab"})) << "no close of the home page";
    log.clear();
    // A second switch within 100 ms replaces the first: one page shows.
    state->onClickTabView("SelectProductPage", false);
    clock.advance(50ms);
    state->onClickTabView("HomePage", false);
    clock.advance(200ms);
    // The product page is closed without having been shown: its pending show is dropped by the
    // click at 50 ms, but it was already the current page.
    EXPECT_EQ(log, (Log{"close settings", "close product", "show home", "selectInitialModeTab"}));
    EXPECT_EQ(state->currentIndex(), 1);
    log.clear();
    state->onClickTabView("HomePage", false);
    clock.advance(200ms);
    EXPECT_TRUE(log.empty()) << "the page shown, not forced";
    state->onClickTabView("HomePage", true);
    clock.advance(100ms);
    // Forcing shows the current page again and repeats the mode tab selection, with no close
    // before it.
    EXPECT_EQ(log, (Log{"show home", "selectInitialModeTab"}));
}

TEST_F(MainPageStateTest, AVanishedProductSendsTheUserBackToTheProductPage) {
    switcher.keepRunningWhenLeft("HomePage");
    connectBar("/dev/ttyUSB0");
    selection.selectedId = products.products->front()->getIdentityID();
    state->onClickTabView("HomePage", false);
    clock.advance(100ms);
    log.clear();
    products.products->clear();
    state->onProductListChanged();
    EXPECT_EQ(selection.selectedId, "---");
    EXPECT_FALSE(selection.isLinkage);
    clock.advance(100ms);
    // The home page was set to keep running, so no close is logged for it; its mode tabs are
    // closed explicitly instead.
    EXPECT_EQ(log, (Log{"closeAllModeTabs", "show product"}));
    EXPECT_EQ(selection.topPageIndex, 0);
}

TEST_F(MainPageStateTest, ALinkedListChangeReselectsTheModeTabOnTheHomePage) {
    connectBar("/dev/ttyUSB0");
    products.enterLinkedGroup(products.products);
    state->onClickTabView("HomePage", false);
    clock.advance(100ms);
    log.clear();
    state->onProductListChanged();
    state->onProductListChanged();
    // Time has to pass before the log is read, so that a delayed second reselection would be
    // caught too.
    clock.advance(10ms);
    EXPECT_EQ(log, (Log{"selectInitialModeTab"})) << "one reselection for changes in a row";
}

TEST_F(MainPageStateTest, AnAutoGameStoresGameModeAndWithDevicesLinksAllOnTheHomePage) {
    model::GamePreference entry;
    entry.isMusicSync = true;
    entry.gameModeId = 12;
    state->autoGameTrigger(entry);
    // The fallbacks here and below differ from the expected values, so a key that was never stored
    // fails the test.
    EXPECT_EQ(store->json().value("modeIndex", -1), 2);
    EXPECT_EQ(store->json().value("isGameSyncMusic", false), true);
    EXPECT_EQ(store->json().value("gameId", -1), 12);
    EXPECT_FALSE(selection.isLinkage) << "no device: only the preferences";
    // Shows that nothing was left scheduled, such as a late switch to the home page.
    clock.advance(1s);
    EXPECT_TRUE(log.empty());

    connectBar("/dev/ttyUSB0");
    connectBar("/dev/ttyUSB1");
    state->autoGameTrigger(entry);
    EXPECT_TRUE(selection.isLinkage);
    // The index changes before the clock moves, ahead of the delayed page show.
    EXPECT_EQ(selection.topPageIndex, 1);
    clock.advance(100ms);
    // Link mode is synchronised before the home page shows, so the page appears with the devices
    // already linked.
    EXPECT_EQ(log, (Log{"close product", "syncLinkMode", "show home", "selectInitialModeTab"}));
}

}  // namespace
}  // namespace luxa::shell
