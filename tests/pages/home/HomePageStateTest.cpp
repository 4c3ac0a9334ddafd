/*
 * Tests how the home page picks, switches and closes its mode tabs, with recording pages in place
 * of the real ones and a clock moved by hand. open() builds the page state over a fresh config
 * file, select() changes the devices, and the tests then switch or tap tabs. A switch closes the
 * tabs at once, while showing the new tab and storing its index wait 200 ms. Hence most checks
 * follow an advance of the clock. The remaining tests cover the decision on a tab tap and the
 * power button.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "model/store/FileWriter.h"
#include "pages/home/HomePageState.h"

namespace luxa::pages {
namespace {

using luxa::test::FakeScheduler;

// Records showPage and closePage with the time they came.
class RecordingPage final : public shell::LifecyclePage {
public:
    RecordingPage(std::string name, FakeScheduler& clock, std::vector<std::string>& log)
        : name_(std::move(name)), clock_(clock), log_(log) {}
    void showPage() override { log_.push_back(std::to_string(clock_.elapsed().count()) + " show " + name_); }
    // Closes are only counted. A switch closes all eight tabs together, so their times would add
    // nothing.
    void closePage() override { closes++; }
    int closes = 0;

private:
    std::string name_;
    FakeScheduler& clock_;
    std::vector<std::string>& log_;
};

class RecordingPrompts final : public HomePrompts {
public:
    // Keeps both answers so that a test can play the user by calling one of them. An empty
    // goToSetting means that the tip offers cancelling only.
    void showWirelessZeroTip(std::function<void()> onCancel, std::function<void()> onGoToSetting) override {
        shown++;
        cancel = std::move(onCancel);
        goToSetting = std::move(onGoToSetting);
    }
    int shown = 0;
    std::function<void()> cancel;
    std::function<void()> goToSetting;
};

// The sub-device count takes effect only if the type makes a wireless manager; for other types the
// cast fails and it is ignored. All devices share one name, so the port is what tells two of the
// same type apart.
std::shared_ptr<model::ProductModel> product(int type, const std::string& port, int subdevices = 0) {
    auto made = model::createProductModel(type);
    made->type = type;
    made->port = port;
    made->name = "dev";
    if (auto manager = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(made)) {
        for (int i = 0; i < subdevices; ++i) {
            manager->wirelessDeviceList.push_back(std::make_shared<model::K5TSubdeviceModel>());
        }
    }
    return made;
}

class HomePageStateTest : public ::testing::Test {
protected:
    // The state goes first because it uses the pages and the preferences. The flush then lets
    // pending saves land while the temporary directory still exists.
    ~HomePageStateTest() override {
        state_.reset();
        model::FileWriter::shared().flush();
    }

    void open(const std::string& config) {
        // The state holds plain pointers to the pages, so it must be gone before they are cleared.
        state_.reset();
        pages.clear();
        log.clear();
        shownPositions.clear();
        // The previous case's saves are written by the file writer thread: let them
        // land before this case's file, or one may overwrite it.
        model::FileWriter::shared().flush();
        std::filesystem::create_directories(dir / "config");
        std::ofstream(dir / "config" / "config.json") << config;
        // Built in order of use: the service refers to the store, and the state to the service.
        store_ = std::make_unique<model::PreferencesStore>(dir / "config" / "config.json");
        preferences_ = std::make_unique<model::PreferencesService>(*store_);
        state_ = std::make_unique<HomePageState>(HomePageParts{
            language, clock, products, *preferences_, [this](bool on) { powerRequests.push_back(on); }, &prompts});
        // Each page sits at the index of its tab record, so pages[5] is tab 5.
        for (std::size_t i = 0; i < modeTabRecords().size(); ++i) {
            pages.push_back(std::make_unique<RecordingPage>(modeTabRecords()[i].pageName, clock, log));
            state_->setTabPage(static_cast<int>(i), pages.back().get());
        }
        state_->setOnTabShown([this](int position) { shownPositions.push_back(position); });
        // Creating the state picks the starting tab but shows no page; the log stays empty until a
        // switch or a power-on.
        state_->create();
    }

    // Replaces the contents of the shared device list, not the list object, so holders of the
    // pointer see the new devices. The devices come by value, which allows passing the current
    // list itself. For a linked group the index is ignored.
    void select(std::vector<std::shared_ptr<model::ProductModel>> devices, int index, bool linked = false) {
        *products.products = std::move(devices);
        selection.isLinkage = linked;
        if (linked) {
            products.enterLinkedGroup(products.products);
        } else {
            selection.selectedId = (*products.products)[static_cast<std::size_t>(index)]->getIdentityID();
        }
    }

    // Answers -1 when no mode has been stored, which is how a test sees that nothing was saved.
    int storedModeIndex() { return static_cast<int>(store_->json().value("modeIndex", -1)); }
    // Sums over all pages, so one complete closing adds 8.
    int totalCloses() const {
        int n = 0;
        for (const auto& page : pages) n += page->closes;
        return n;
    }

    luxa::test::TempDir dir;
    FakeScheduler clock;
    shell::LanguageState language{1};
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    RecordingPrompts prompts;
    std::vector<std::string> log;
    std::vector<int> shownPositions;
    std::vector<bool> powerRequests;
    std::vector<std::unique_ptr<RecordingPage>> pages;
    std::unique_ptr<model::PreferencesStore> store_;
    std::unique_ptr<model::PreferencesService> preferences_;
    // The last member, and so the first destroyed if it has not been reset already: it refers to
    // the clock, products, prompts and preferences above.
    std::unique_ptr<HomePageState> state_;
};

TEST_F(HomePageStateTest, StartsOnTheStoredModeOrOnSyncWhenTheStartPreferenceAsks) {
    struct Case {
        std::string config;
        int tab;
        // Tab and position differ. The special tab 7 stands first, at position 0, and the others
        // move up by one: tab 4 is at position 5, tab 0 at position 1. The start preference
        // overrides the stored index 4.
        int position;
    } cases[] = {
        {R"({"modeIndex":4})", 4, 5},
        {R"({"modeIndex":4,"isStartAppSyncKey":true})", 0, 1},
        {R"({"modeIndex":7})", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        open(c.config);
        EXPECT_EQ(state_->currentTab(), c.tab);
        EXPECT_EQ(state_->currentPosition(), c.position);
    }
}

// The device's own mode comes before the stored tab, and "NULL" counts as having none. A plain bar
// has no special tab, so a stored 7 becomes 0. A manager without sub-devices goes to tab 7 even
// with MUSIC as its mode, while one sub-device is enough for MUSIC to lead to tab 6.
TEST_F(HomePageStateTest, TheSelectionChoosesTheTabAndWhetherTheSpecialTabIsShown) {
    struct Case {
        const char* what;
        int type;
        int subdevices;
        std::string storedMode;  // the device's own mode key
        int modeIndex;           // stored preference
        int tab;
        bool special;
    } cases[] = {
        {"light bar, own mode", 9, 0, "COLOR", 1, 4, true},
        {"light bar, no mode: stored tab", 9, 0, "NULL", 7, 7, true},
        {"plain bar: stored special falls back to sync", 1, 0, "NULL", 7, 0, false},
        {"manager without sub-devices: special whatever is stored", 10, 0, "MUSIC", 3, 7, true},
        {"manager with a sub-device: its mode", 10, 1, "MUSIC", 3, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(R"({"modeIndex":)" + std::to_string(c.modeIndex) + "}");
        auto device = product(c.type, "/dev/ttyUSB0", c.subdevices);
        device->modeAttribute.modeKey = c.storedMode;
        select({device}, 0);
        state_->selectInitialModeTab();
        clock.advance(Millis{200});
        EXPECT_EQ(state_->specialVisible(), c.special);
        EXPECT_EQ(state_->visibleKeys().size(), c.special ? 8u : 7u);
        EXPECT_EQ(state_->currentTab(), c.tab);
        // The chosen tab is written back, so the plain bar's stored 7 is replaced by 0.
        EXPECT_EQ(storedModeIndex(), c.tab);
        ASSERT_FALSE(shownPositions.empty());
        EXPECT_EQ(shownPositions.back(), positionOfTab(c.tab));
    }
}

// "Go to Setting" of the scan prompt: the special tab once, whatever mode the
// selection runs; a plain bar has no special tab to open.
TEST_F(HomePageStateTest, APreferredSpecialTabWinsOnceOverTheRunningMode) {
    open(R"({"modeIndex":0})");
    auto manager = product(10, "/dev/ttyUSB0", 1);
    manager->modeAttribute.modeKey = "SYNC";
    select({manager}, 0);
    // SYNC alone would lead to tab 0. The request wins for one selection and is then used up, as
    // the second call shows.
    state_->preferSpecialTabOnce();
    state_->selectInitialModeTab();
    clock.advance(Millis{200});
    EXPECT_EQ(state_->currentTab(), 7);
    state_->selectInitialModeTab();
    clock.advance(Millis{200});
    EXPECT_EQ(state_->currentTab(), 0) << "once";

    auto bar = product(1, "/dev/ttyUSB1");
    bar->modeAttribute.modeKey = "COLOR";
    select({bar}, 0);
    // With no special tab to prefer, the bar's COLOR mode decides and gives tab 4.
    state_->preferSpecialTabOnce();
    state_->selectInitialModeTab();
    clock.advance(Millis{200});
    EXPECT_EQ(state_->currentTab(), 4);
}

TEST_F(HomePageStateTest, SwitchClosesEveryTabAtOnceAndShowsTheChosenOne200msLater) {
    open(R"({"modeIndex":0})");
    state_->switchModeTab(3, false);
    // All eight tabs are closed, not just the running one, and before any time passes.
    EXPECT_EQ(totalCloses(), 8);
    // Together with the next advance this fixes the delay at exactly 200 ms.
    clock.advance(Millis{199});
    EXPECT_TRUE(log.empty());
    clock.advance(Millis{1});
    EXPECT_EQ(log, (std::vector<std::string>{"200 show WhitePage"}));
    EXPECT_EQ(storedModeIndex(), 3);
    // The current tab again, unforced: nothing.
    state_->switchModeTab(3, false);
    EXPECT_EQ(totalCloses(), 8);
    // Forced (another device chosen): closed and shown again.
    state_->switchModeTab(3, true);
    clock.advance(Millis{200});
    // The log holds total elapsed time: 200 ms for the first switch and another 200 for the forced
    // one.
    EXPECT_EQ(log.back(), "400 show WhitePage");
    // Not a tab.
    state_->switchModeTab(8, true);
    state_->switchModeTab(-1, true);
    // Indexes outside 0 to 7 schedule nothing, even when forced.
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(HomePageStateTest, ASecondSwitchWithinTheDelayReplacesTheFirst) {
    open(R"({"modeIndex":0})");
    state_->switchModeTab(3, false);
    // Half the first delay has passed when the second switch starts a full one of its own. The
    // page therefore shows at 100 + 200 = 300 ms, and tab 4 is reported as position 5.
    clock.advance(Millis{100});
    state_->switchModeTab(4, false);
    clock.advance(Millis{400});
    // Only the later tab shows, and the preference is written once, for it.
    EXPECT_EQ(log, (std::vector<std::string>{"300 show ColorPage"}));
    EXPECT_EQ(storedModeIndex(), 4);
    EXPECT_EQ(shownPositions, (std::vector<int>{5}));
}

TEST_F(HomePageStateTest, ReselectingTheSameDeviceKeepsTheRunningTabAnotherDeviceRestartsIt) {
    open(R"({"modeIndex":0})");
    select({product(1, "/dev/ttyUSB0"), product(1, "/dev/ttyUSB1")}, 0);
    state_->selectInitialModeTab();
    clock.advance(Millis{200});
    // Taken as a baseline, because the first selection has already closed the tabs.
    const int closes = totalCloses();
    state_->selectInitialModeTab();
    clock.advance(Millis{200});
    EXPECT_EQ(totalCloses(), closes) << "same device, same count: the tab keeps running";
    select(*products.products, 1);
    state_->selectInitialModeTab();
    clock.advance(Millis{200});
    EXPECT_EQ(totalCloses(), closes + 8);
    // One show for the first device and one for the second; the repeated selection between them
    // added none.
    EXPECT_EQ(log.size(), 2u);
    products.products->pop_back();
    state_->selectInitialModeTab();
    clock.advance(Millis{200});
    EXPECT_EQ(log.size(), 3u) << "a changed device count restarts the tab";
}

TEST_F(HomePageStateTest, ClosingAllTabsCancelsASwitchOnItsWay) {
    // The config holds no mode index, so -1 at the end proves that the cancelled switch was never
    // stored. The index is saved when the tab shows, not when the switch is asked for.
    open("{}");
    state_->switchModeTab(5, false);
    state_->closeAllModeTabs();
    clock.advance(Millis{500});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(storedModeIndex(), -1);
}

// The tip appears when a manager is selected, no sub-device exists and the user leaves the special
// tab 7. If other devices are selected beside the managers, it also offers the way to the setting.
// The last row differs from the one before it only in the current tab, 2 instead of 7, and
// switches directly.
TEST(HomeTabRules, TabTapDecisionTable) {
    struct Case {
        bool managers, onlyManagers, noSubdevices;
        int current, tapped;
        TabTapAction action;
    } cases[] = {
        {false, false, true, 0, 3, TabTapAction::switchTab},
        {true, false, false, 7, 3, TabTapAction::switchTab},
        {true, true, false, 0, 3, TabTapAction::switchTab},
        {true, true, true, 7, 3, TabTapAction::zeroTipCancelOnly},
        {true, true, true, 0, 7, TabTapAction::switchTab},  // the special tab stays reachable
        {true, false, true, 7, 3, TabTapAction::zeroTipWithGoToSetting},
        {true, false, true, 2, 3, TabTapAction::switchTab},
    };
    for (const Case& c : cases) {
        TabTapFacts facts{c.managers, c.onlyManagers, c.noSubdevices, c.current};
        EXPECT_EQ(decideTabTap(facts, c.tapped), c.action)
            << c.managers << c.onlyManagers << c.noSubdevices << " current " << c.current << " tapped " << c.tapped;
    }
}

// The facts are read anew after each selection. A bar beside the manager ends onlyManagers but
// leaves noSubdevices true, as it brings no sub-devices; two sub-devices on the manager turn that
// one false.
TEST_F(HomePageStateTest, TapFactsFollowTheSelection) {
    open(R"({"modeIndex":0})");
    select({product(10, "/dev/ttyUSB0"), product(10, "/dev/ttyUSB1")}, 0, true);
    TabTapFacts facts = tabTapFacts(products, 0);
    EXPECT_TRUE(facts.managers && facts.onlyManagers && facts.noSubdevices);
    select({product(10, "/dev/ttyUSB0"), product(1, "/dev/ttyUSB1", 0)}, 0, true);
    facts = tabTapFacts(products, 0);
    EXPECT_TRUE(facts.managers && !facts.onlyManagers && facts.noSubdevices);
    select({product(10, "/dev/ttyUSB0", 2)}, 0);
    facts = tabTapFacts(products, 0);
    EXPECT_TRUE(facts.managers && facts.onlyManagers && !facts.noSubdevices);
}

TEST_F(HomePageStateTest, TheZeroTipKeepsTheTabOrGoesToTheManagersSetting) {
    open(R"({"modeIndex":0})");
    select({product(10, "/dev/ttyUSB0")}, 0);
    state_->selectInitialModeTab();
    clock.advance(Millis{200});
    ASSERT_EQ(state_->currentTab(), 7);
    state_->tapTab(2);
    EXPECT_EQ(prompts.shown, 1);
    // With managers only, the tip has no second answer, and cancelling stays on tab 7.
    EXPECT_FALSE(prompts.goToSetting);
    prompts.cancel();
    clock.advance(Millis{200});
    EXPECT_EQ(state_->currentTab(), 7);

    // A manager and a bar without sub-devices, on the special tab: the tip offers the setting.
    select({product(10, "/dev/ttyUSB0"), product(9, "/dev/ttyUSB1")}, 0, true);
    state_->tapTab(3);
    EXPECT_EQ(prompts.shown, 2);
    ASSERT_TRUE(prompts.goToSetting);
    prompts.goToSetting();
    clock.advance(Millis{200});
    // Going to the setting selects the group's first device, its manager, and leaves the special
    // tab open.
    EXPECT_EQ(products.selectedManagerId, (*products.products)[0]->getIdentityID());
    EXPECT_EQ(state_->currentTab(), 7);
    state_->tapTab(3);
    // In a mixed group cancelling means carrying on: the tapped tab 3 opens. With managers only,
    // the same answer kept the user on tab 7.
    prompts.cancel();
    clock.advance(Millis{200});
    EXPECT_EQ(state_->currentTab(), 3);
}

TEST_F(HomePageStateTest, PowerOffSendsLightsOffAndRedrawsPowerOnRestartsTheTab) {
    open(R"({"modeIndex":4})");
    select({product(1, "/dev/ttyUSB0")}, 0);
    int redraws = 0;
    // The redraw is seen through the language state, whose listeners are told when the power
    // changes.
    language.addListener("probe", [&redraws] { redraws++; });
    state_->togglePower();
    EXPECT_FALSE(state_->powerOn());
    EXPECT_EQ(powerRequests, (std::vector<bool>{false}));
    EXPECT_EQ(redraws, 1);
    // The power callback here only records the request, so the device's state has to be set by
    // hand. Otherwise the next toggle would still find the lights on.
    products.currentProduct()->isOn = false;  // what the colour output records
    state_->togglePower();
    EXPECT_EQ(powerRequests, (std::vector<bool>{false, true}));
    // The time is 0: switching on shows the current tab at once, without the 200 ms of a tab
    // switch.
    EXPECT_EQ(log, (std::vector<std::string>{"0 show ColorPage"}));
    // A tab other than the current one is checked, so the closing reaches the rest as well, once
    // over both toggles.
    EXPECT_EQ(pages[5]->closes, 1);
}

}  // namespace
}  // namespace luxa::pages
