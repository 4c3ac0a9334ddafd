// The device list controller fed with device reports, against a recording device
// thread, fake effects, a fake main page and a recording dialog host.

#include <gtest/gtest.h>

#include "DeviceListFakes.h"
#include "model/GamePreference.h"
#include "model/LinkedGroup.h"

namespace luxa::test {
namespace {

using model::LightEffectDirectionEnum;
using model::ProductList;

// A mode controller that records what the device list hands it.
struct RecordingModeController final : engine::ModeController {
    explicit RecordingModeController(engine::EngineServices& services)
        : ModeController(services, Kind::syncMovieGame) {}
    void callBackColorRgbList(const std::string& keyName, const engine::SourceItem& message) override {
        // The message is a variant, and get_if gives null when it holds no int; the "?" then shows
        // up in the comparison instead of an exception.
        const int* value = std::get_if<int>(&message);
        calls.push_back(keyName + ":" + (value != nullptr ? std::to_string(*value) : "?"));
    }
    std::vector<std::string> calls;
};

// Returns the ids in list order. An id joins type, port and name, as in 1-ttyUSB0-Kandrel Luxa
// Three M5, so a change in any of them makes another device.
std::vector<std::string> identities(const ProductList& list) {
    std::vector<std::string> ids;
    for (const auto& product : list) ids.push_back(product->getIdentityID());
    return ids;
}

// The page listener is registered before any report, so each fan-out adds one "name:value" entry
// to the first list. The second list gets a copy of the manager's ids taken inside the callback,
// so a manager that is updated only after the fan-out shows up there with its old ids.
class DeviceListTest : public ::testing::Test {
protected:
    DeviceListTest() {
        h.controller->addPageListener("MainPage", [this](const std::string& name, int value) {
            heard.push_back(name + ":" + std::to_string(value));
            // What the main page reads when it hears of a change.
            managerAtFanOut.push_back(identities(*h.products.products));
        });
    }
    // Hands the report straight to the handler, without going through the registered worker
    // listener. With the defaults, an empty text and state 0, a report says nothing beyond its
    // list.
    void feed(const ProductList& list, const std::string& status = "", int state = 0) {
        h.controller->onDeviceFindStatus(device::WorkerPayload(h.report(list, status, state)));
    }

    DeviceListHarness h;
    std::vector<std::string> heard;
    std::vector<std::vector<std::string>> managerAtFanOut;
};

TEST_F(DeviceListTest, ListensToTheDeviceThreadUnderItsName) {
    // The controller registers while the harness constructs it, so the entry is there before the
    // test does anything. The assertion stops the test here if it is not, because the lines below
    // index into the list.
    ASSERT_EQ(h.workers.listeners.size(), 1u);
    EXPECT_EQ(h.workers.listeners[0].worker, "DeviceCommunicateThread");
    EXPECT_EQ(h.workers.listeners[0].name, "SerialPortListController");
    h.workers.listeners[0].listener(device::WorkerPayload(h.report({reportedProduct(1, "ttyUSB0")})));
    EXPECT_EQ(h.controller->productModelList().size(), 1u);
    // Anything else from the device thread is not a report.
    h.workers.listeners[0].listener(device::WorkerPayload(std::string("noise")));
    EXPECT_EQ(h.controller->productModelList().size(), 1u);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(DeviceListTest, IdenticalReportsRefreshTheObjectsWithoutFanOut) {
    const ProductList first{reportedProduct(1, "ttyUSB0"), reportedProduct(9, "ttyUSB1")};
    feed(first);
    ASSERT_EQ(heard, std::vector<std::string>{"SerialPortListController:0"});
    const auto managerBar = h.products.products->at(0);
    managerBar->modeAttribute.modeKey = "MUSIC";

    // The copy has the same ids but other addresses, so the pointer comparisons below tell which
    // side took the new objects and which kept the old ones.
    const ProductList second = nextReport(first);
    feed(second);
    EXPECT_EQ(heard.size(), 1u) << "an unchanged identity set is not news";
    // The pages show the newest objects; the product manager keeps its own, with
    // the state the user gave them.
    EXPECT_EQ(h.controller->productModelList()[0], second[0]);
    EXPECT_EQ(h.products.products->at(0), managerBar);
    EXPECT_EQ(h.products.products->at(0)->modeAttribute.modeKey, "MUSIC");
    // No device left the list, so no effect may be stopped by a mere refresh.
    EXPECT_TRUE(h.effects.stopped.empty());
}

TEST_F(DeviceListTest, AChangedIdentitySetSyncsTheManagerBeforeAnyoneHears) {
    struct Step {
        std::vector<std::string> ports;
        std::vector<std::string> stopped;  // effects stopped by this report
    };
    // Each step is a report; ports stand for light bars of type 1.
    const std::vector<Step> steps{
        {{"ttyUSB0"}, {}},
        {{"ttyUSB0", "ttyUSB1"}, {}},
        {{"ttyUSB1", "ttyUSB0"}, {}},  // the same devices in another order is a change too
        {{"ttyUSB2"}, {"1-ttyUSB1-Kandrel Luxa Three M5", "1-ttyUSB0-Kandrel Luxa Three M5"}},
        {{}, {"1-ttyUSB2-Kandrel Luxa Three M5"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("report " + std::to_string(i));
        ProductList list;
        for (const auto& port : steps[i].ports) list.push_back(reportedProduct(1, port));
        // Cleared before each report so that the list holds only what this step caused.
        h.effects.stopped.clear();
        feed(list);
        // Each step differs from the one before in its ordered ids, so each adds exactly one
        // entry: after step index 2, the pure reorder, there are 3.
        ASSERT_EQ(heard.size(), i + 1);
        auto managerIds = identities(*h.products.products);
        auto reportIds = identities(list);
        // Both sides are sorted because only the set has to agree; the order in which the manager
        // keeps its products is not part of this check.
        std::sort(managerIds.begin(), managerIds.end());
        std::sort(reportIds.begin(), reportIds.end());
        EXPECT_EQ(managerIds, reportIds);
        EXPECT_EQ(managerAtFanOut.back(), identities(*h.products.products)) << "the listener saw a stale manager";
        auto stopped = h.effects.stopped;
        auto expected = steps[i].stopped;
        // The order of the stops is left open too: the fourth step lists ttyUSB1 before ttyUSB0,
        // and either order passes.
        std::sort(stopped.begin(), stopped.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stopped, expected);
    }
}

TEST_F(DeviceListTest, TheSelectedDeviceVanishing) {
    struct Case {
        const char* name;
        bool linked;
        bool selectedStays;
        std::string expectedSelection;
    };
    // The id "---" stands for no selection. It is expected only when the selected device has gone
    // and the products are not linked; in linked mode the old id stays even though its device is
    // no longer in the report.
    const std::vector<Case> cases{
        {"selected device goes", false, false, "---"},
        {"another device goes", false, true, "1-ttyUSB0-Kandrel Luxa Three M5"},
        {"linked: the selection is left alone", true, false, "1-ttyUSB0-Kandrel Luxa Three M5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness, so the selection and the kept products of one case
        // cannot leak into the next.
        DeviceListHarness fresh;
        const ProductList both{reportedProduct(1, "ttyUSB0"), reportedProduct(1, "ttyUSB1")};
        fresh.controller->onDeviceFindStatus(fresh.report(both));
        // The selection is set after the first report, when the device is already known, so that
        // only the second report can clear it. The selected bar is ttyUSB0, and the second report
        // holds either that bar or only ttyUSB1.
        fresh.selection.selectedId = both[0]->getIdentityID();
        fresh.selection.isLinkage = c.linked;
        const ProductList left{c.selectedStays ? both[0] : both[1]};
        fresh.controller->onDeviceFindStatus(fresh.report(nextReport(left)));
        EXPECT_EQ(fresh.selection.selectedId, c.expectedSelection);
    }
}

TEST_F(DeviceListTest, StatusTextAndWirelessStateFanOutOnlyWhenThereIsNews) {
    // Five reports give four entries. The first text is news and the repeated one is not; the
    // third report empties the text, which is news again with value 0. The two area-change answers
    // then fan out with their own values, 1 for done and 2 for failed. The list stays empty all
    // along, so it adds nothing.
    feed({}, "usbOccupy");
    feed({}, "usbOccupy");
    EXPECT_EQ(h.controller->statusText(), "usbOccupy");
    feed({}, "", device::kWirelessStateNone);
    feed({}, "", device::kWirelessStateAreaChangeDone);
    feed({}, "", device::kWirelessStateAreaChangeFailed);
    EXPECT_EQ(heard, (std::vector<std::string>{"SerialPortListController:0", "SerialPortListController:0",
                                               "SerialPortListController:1", "SerialPortListController:2"}));
}

TEST_F(DeviceListTest, FanOutReachesModeControllersAndEveryPageListener) {
    engine::EngineServices services;
    auto recorder = std::make_shared<RecordingModeController>(services);
    h.controller->addModeController("SyncMovieGameModeController", recorder);
    int productPageRebuilds = 0;
    // Two listeners share this counter, and the throwing page is registered between them. The
    // first report therefore adds 2, which shows that the exception stopped neither of them.
    h.controller->addPageListener("SelectProductPage", [&](const std::string&, int) { ++productPageRebuilds; });
    // A page that fails does not keep the others from hearing.
    h.controller->addPageListener("SubDeviceAreaPage", [](const std::string&, int) { throw std::runtime_error("x"); });
    h.controller->addPageListener("Late", [&](const std::string&, int) { ++productPageRebuilds; });
    feed({reportedProduct(1, "ttyUSB0")});
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"SerialPortListController:0"});
    EXPECT_EQ(productPageRebuilds, 2);
    h.controller->removePageListener("Late");
    EXPECT_FALSE(h.controller->hasPageListener("Late"));
    // The bar disappears, which is a change and fans out again. With one of the two counting
    // listeners removed, the counter goes from 2 to 3 and not to 4.
    feed({});
    EXPECT_EQ(productPageRebuilds, 3);
}

TEST_F(DeviceListTest, PagesListenThroughThePageListenerHub) {
    // What the pages are handed: the sub-device page hears area-change answers
    // while it is registered, and nothing after it left.
    shell::PageListenerHub& hub = *h.controller;
    std::vector<int> answers;
    // The state argument is the answer itself, so the page can tell failed from done without
    // looking at the list.
    hub.addPageListener("SubDeviceAreaPage", [&](const std::string&, int state) { answers.push_back(state); });
    feed({}, "", device::kWirelessStateAreaChangeFailed);
    feed({}, "", device::kWirelessStateAreaChangeDone);
    hub.removePageListener("SubDeviceAreaPage");
    feed({}, "", device::kWirelessStateAreaChangeDone);
    // The failed answer arrives as 2 and the done answer as 1; the third report comes after the
    // removal and leaves no entry.
    EXPECT_EQ(answers, (std::vector<int>{2, 1}));
}

// ---- light bars -----------------------------------------------------------------

TEST_F(DeviceListTest, LightBarRecordsTurnTheBarOnlyWhenItDiffers) {
    constexpr auto kAll = LightEffectDirectionEnum::all;
    constexpr auto kReversed = LightEffectDirectionEnum::leftOrderRightReversal;  // 31
    constexpr auto kNormal = LightEffectDirectionEnum::rightOrderLeftReversal;    // 32
    // The target is read only in the cases that send, so in the others it merely repeats the bar's
    // direction.
    struct Case {
        const char* name;
        bool hasRecord;
        bool recordReversal;
        bool recordLeftRight;
        LightEffectDirectionEnum barDirection;
        bool barLeftRight;
        bool sends;
        LightEffectDirectionEnum target;
    };
    // The record gives both wanted values: its reversal flag picks direction 31 when true and 32
    // when false, and its left-right flag is the wanted colour reversal. One difference from the
    // bar is enough to send, and the command carries both values. In the last case the direction
    // already matches at 32, but the bar has the colour reversal on and the record has it off, so
    // a command goes out with 32 and false.
    const std::vector<Case> cases{
        {"no record: left as reported", false, false, false, kAll, false, false, kAll},
        {"reversed mounting, bar elsewhere", true, true, false, kAll, false, true, kReversed},
        {"reversed mounting, bar already so", true, true, false, kReversed, false, false, kReversed},
        {"normal mounting, bar still reversed", true, false, false, kReversed, false, true, kNormal},
        {"normal mounting, bar already so", true, false, false, kNormal, false, false, kNormal},
        {"reversed, only the colour reversal differs", true, true, true, kReversed, false, true, kReversed},
        {"normal, colour reversal differs", true, false, false, kNormal, true, true, kNormal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceListHarness fresh;
        auto bar = std::dynamic_pointer_cast<model::LightBarModel>(reportedProduct(model::kProductTypeZavel, "ttyUSB0"));
        bar->direction = c.barDirection;
        bar->isLeftRightReversal = c.barLeftRight;
        if (c.hasRecord) {
            // Records are found by identity id and must be stored before the report, because the
            // controller compares them with the bar while it handles that report.
            fresh.stores.lightBarUserConfigStore().upsert({bar->getIdentityID(), c.recordReversal, c.recordLeftRight});
        }
        fresh.controller->onDeviceFindStatus(fresh.report({bar}));
        // This has to stop the case on a mismatch, since the first command is read by index below.
        ASSERT_EQ(fresh.deviceThread.sent.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            // Throws if the payload holds another kind of command, which fails the test just as a
            // wrong value would.
            const auto& command = std::get<device::ExtraSendCommand>(fresh.deviceThread.sent[0]);
            EXPECT_EQ(command.command, device::ExtraSendCommandEnum::lightDirectionAndReversalColor);
            EXPECT_EQ(command.targetId, bar->getIdentityID());
            EXPECT_EQ(std::get<device::LightDirectionData>(command.otherData),
                      (device::LightDirectionData{c.target, c.recordLeftRight}));
            // The device took it: the next report carries it and nothing more is sent.
            auto next = nextReport({bar});
            auto nextBar = std::dynamic_pointer_cast<model::LightBarModel>(next[0]);
            // Both values are written into the copied bar, since one that still differed would
            // call for a second command.
            nextBar->direction = c.target;
            nextBar->isLeftRightReversal = c.recordLeftRight;
            fresh.controller->onDeviceFindStatus(fresh.report(next));
            EXPECT_EQ(fresh.deviceThread.sent.size(), 1u);
        }
    }
}

// ---- wireless managers and the sub-device prompts --------------------------------

TEST_F(DeviceListTest, TheKeptManagerFollowsTheReportedWirelessLists) {
    // Three reports follow. The first makes the product manager keep this very object, the second
    // brings one bound and one found sub-device, and the third comes with empty lists and the news
    // flag down. The bound list follows every report, while the found list follows only when the
    // flag is up, which leaves 0 bound and 1 found at the end.
    auto manager = reportedManager("ttyUSB0");
    feed({manager});
    auto next = nextReport({manager});
    auto nextManager = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(next[0]);
    addBoundSubdevice(*nextManager, 1);
    // Area 255 marks a sub-device that has not been assigned to an area yet.
    addFoundSubdevice(*nextManager, 2, 255);
    feed(next);
    auto kept = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(h.products.products->at(0));
    // The same pointer shows that the lists were carried over into the kept object and that the
    // object itself was not replaced.
    EXPECT_EQ(kept, manager);
    EXPECT_EQ(kept->wirelessDeviceList.size(), 1u);
    EXPECT_EQ(kept->findWirelessDeviceList.size(), 1u);
    // Without news the found list is left as it was.
    auto quiet = nextReport(next);
    auto quietManager = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(quiet[0]);
    // The flag goes down together with the emptied lists; if it stayed up, the empty found list
    // would count as news and replace the kept one.
    quietManager->isNeedFindNotify = false;
    quietManager->findWirelessDeviceList.clear();
    quietManager->wirelessDeviceList.clear();
    feed(quiet);
    EXPECT_TRUE(kept->wirelessDeviceList.empty());
    EXPECT_EQ(kept->findWirelessDeviceList.size(), 1u);
}

TEST_F(DeviceListTest, KeptSubdevicesNameTheKeptManagerAfterTheReportThatBroughtThemHasGone) {
    // A sub-device refers to its manager weakly. If it still named the manager of the report that
    // brought it, the reference would expire with that report, so it has to be pointed at the kept
    // manager when it is taken over.
    auto manager = reportedManager("ttyUSB0");
    feed({manager});
    auto news = nextReport({manager});
    auto newsManager = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(news[0]);
    addBoundSubdevice(*newsManager, 1);
    addFoundSubdevice(*newsManager, 2, 255);
    feed(news);
    auto quiet = nextReport(news);
    std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(quiet[0])->isNeedFindNotify = false;
    // With the flag down, the kept found sub-device still stems from the earlier report, while the
    // bound one is taken from this report.
    feed(quiet);
    // These two are the strong references the test itself holds to that report; while either
    // remained, its manager would stay alive and a wrong reference would not expire.
    news.clear();
    newsManager.reset();  // the report with the news is gone
    feed(nextReport(quiet));

    auto kept = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(h.products.products->at(0));
    ASSERT_EQ(kept->findWirelessDeviceList.size(), 1u);
    // Comparing with the kept manager catches both an expired reference, which locks to null, and
    // one that names the manager of some report.
    EXPECT_EQ(kept->findWirelessDeviceList[0]->manager.lock(), kept);
    ASSERT_EQ(kept->wirelessDeviceList.size(), 1u);
    EXPECT_EQ(kept->wirelessDeviceList[0]->manager.lock(), kept);
}

TEST_F(DeviceListTest, FoundSubdevicesArePromptedOncePerNewSet) {
    auto manager = reportedManager("ttyUSB0");
    addFoundSubdevice(*manager, 1, 255);
    h.products.isScanning = true;  // what the sub-device page's scan button does
    // The device thread keeps its news flag up for several reports.
    for (int i = 0; i < 4; ++i) {
        // Each pass sends a fresh copy, so the sets are equal in content but not in address; the
        // prompt must be held back by comparing the sub-devices and not the objects.
        feed(nextReport({manager}));
        h.settle();
    }
    EXPECT_EQ(h.dialogTitles(), std::vector<std::string>{"findSubDevicesNumber"});
    // The find also ends the scan that was set above as running.
    EXPECT_FALSE(h.products.isScanning);
    ASSERT_EQ(h.dialogHost.shown.size(), 1u);
    const auto buttons = h.dialogHost.shown[0].second.buttons;
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].text, "cancel");
    EXPECT_EQ(buttons[1].text, "goToSetting");

    // Another sub-device joins the news: a new set, a new prompt.
    addFoundSubdevice(*manager, 2, 255);
    // The open counter tells the story: the set with index 1 opened the first prompt, and the set
    // with 1 and 2 opens the second. A report with the flag down opens none but makes the
    // controller forget the set, so the same two sub-devices open the third when the flag returns.
    feed(nextReport({manager}));
    h.settle();
    EXPECT_EQ(h.dialogHost.opens, 2);
    // The news ends, then the next scan finds the same set: asked again.
    manager->isNeedFindNotify = false;
    feed(nextReport({manager}));
    h.settle();
    EXPECT_EQ(h.dialogHost.opens, 2);
    manager->isNeedFindNotify = true;
    feed(nextReport({manager}));
    h.settle();
    EXPECT_EQ(h.dialogHost.opens, 3);
    // Three prompts were opened but one title is left, because a new prompt takes the place of the
    // old one.
    EXPECT_EQ(h.dialogTitles(), std::vector<std::string>{"findSubDevicesNumber"});
}

TEST_F(DeviceListTest, SubdevicePromptDecisionTable) {
    struct Case {
        const char* name;
        bool built;
        bool homeShown;
        int storedMode;
        int foundArea;  // -1: nothing found
        std::vector<std::string> titles;
    };
    // Mode index 7 is the special tab. A sub-device with area 255 prompts even with tab 0 stored
    // and the home page hidden, as long as the main page is built. The opposite prompt, that none
    // was found, needs the page built, the home page shown and 7 stored: each of the last two rows
    // changes just one of these and stays silent.
    const std::vector<Case> cases{
        {"unassigned sub-device found", true, false, 0, 255, {"findSubDevicesNumber"}},
        {"main page not built yet", false, true, 7, 255, {}},
        {"all assigned, special tab shown", true, true, 7, 2, {"unFindSubDevicesNumber"}},
        {"nothing found, special tab shown", true, true, 7, -1, {"unFindSubDevicesNumber"}},
        {"all assigned, other tab", true, true, 3, 2, {}},
        {"all assigned, special stored but product page shown", true, false, 7, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceListHarness fresh;
        // The page state and the stored tab are set before the report so that they hold when it is
        // handled.
        fresh.host.built = c.built;
        fresh.host.homeShown = c.homeShown;
        fresh.stores.preferences().saveModeIndex(c.storedMode);
        auto manager = reportedManager("ttyUSB0");
        if (c.foundArea >= 0) addFoundSubdevice(*manager, 1, c.foundArea);
        // The helper above raises this flag itself, but the row with area -1 skips it, and without
        // the flag that report would carry no news.
        manager->isNeedFindNotify = true;
        fresh.controller->onDeviceFindStatus(fresh.report({manager}));
        fresh.settle();
        EXPECT_EQ(fresh.dialogTitles(), c.titles);
    }
}

TEST_F(DeviceListTest, GoToSettingOpensTheSpecialTabForTheManager) {
    struct Case {
        const char* name;
        bool linked;
        int selectType;  // type of the selected product
        std::string hostCall;
        int syncLinkCalls;
    };
    // Type 10 selects the manager and 9 the light bar. Only with the manager selected and nothing
    // linked is the home page shown again and the sync link callback run, once; the other two rows
    // enter the link mode home and leave the counter at 0.
    const std::vector<Case> cases{
        {"manager selected", false, 10, "showHomePageAgain", 1},
        {"light bar selected", false, 9, "enterLinkModeHome", 0},
        {"linked", true, 10, "enterLinkModeHome", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceListHarness fresh;
        auto manager = reportedManager("ttyUSB0");
        addFoundSubdevice(*manager, 1, 255);
        auto bar = reportedProduct(9, "ttyUSB1");
        fresh.controller->onDeviceFindStatus(fresh.report({manager, bar}));
        fresh.selection.selectedId = (c.selectType == 10 ? manager : bar)->getIdentityID();
        // Linking takes the products the manager holds, so it has to come after the report that
        // filled them.
        if (c.linked) fresh.products.enterLinkedGroup(fresh.products.products);
        fresh.settle();
        ASSERT_EQ(fresh.dialogHost.shown.size(), 1u);
        // The callback is copied out first. Tapping removes the dialog from the recorded list, and
        // calling it in place would destroy the callback while it runs.
        const auto goToSetting = fresh.dialogHost.shown[0].second.buttons.at(1).onTap;
        goToSetting();
        // Comparing the whole list checks the order as well: the tab preference has to be given
        // before the page is opened.
        EXPECT_EQ(fresh.host.calls, (std::vector<std::string>{"preferSpecialTabOnce", c.hostCall}));
        EXPECT_EQ(fresh.syncLinkCalls, c.syncLinkCalls);
        EXPECT_EQ(fresh.stores.preferences().getPreference("modeIndex"), model::Json(7));
        if (c.selectType == 10 || c.linked) {
            EXPECT_EQ(fresh.products.selectedManagerId, manager->getIdentityID());
        }
        EXPECT_TRUE(fresh.dialogHost.shown.empty());
    }
}

}  // namespace
}  // namespace luxa::test
