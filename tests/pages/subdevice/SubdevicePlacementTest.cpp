// The sub-device area page over the program's device list controller, fed with
// device reports the way the device thread sends them (a new copy of every
// product each second), in the order a person meets them: a manager answers a
// scan once, its news rides on a report or two and passes, and only then does
// the person drag. Also the address a command carries: the one the device thread
// knows when the command goes out, never zeros.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "SpecialFakes.h"
#include "device/DeviceFindStatus.h"
#include "model/ConfigStores.h"
#include "pages/subdevice/SubDeviceAreaPageState.h"
#include "shell/devices/SerialPortListController.h"

namespace luxa::pages::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;

constexpr int kT1 = 2;
constexpr int kL1 = 5;
const std::vector<int> kFoundMac{0x11, 0x22, 0x33, 0x44, 0x55, 0x03};
const std::vector<int> kBoundMac{0x11, 0x22, 0x33, 0x44, 0x55, 0x01};

std::shared_ptr<model::WirelessSubdeviceModel> lamp(const std::shared_ptr<model::ProductWirelessManagerModel>& manager,
                                                    int index, std::vector<int> mac, int area) {
    auto sub = std::make_shared<model::K8RSubdeviceModel>();
    sub->deviceIndex = index;
    sub->mac = std::move(mac);
    sub->areaIndex = area;
    sub->battery = 100;
    sub->manager = manager;
    return sub;
}

class SubdevicePlacement : public ::testing::Test {
protected:
    SubdevicePlacement() {
        std::filesystem::create_directories(world.dir / "user");
        std::filesystem::create_directories(world.dir / "assets");
        // The device thread's own manager, with one lamp bound in B2 whose
        // address the thread has not learnt yet.
        device->type = model::kProductTypeWirelessManager;
        device->name = model::productModelName(device->type);
        device->port = "ttyUSB0";
        device->wirelessDeviceList = {lamp(device, 0, {0, 0, 0, 0, 0, 0}, 0)};
        // The world's own manager is not the one the reports carry.
        world.products.products->clear();
        report();
        world.selection.selectedId = device->getIdentityID();
        page = std::make_unique<SubDeviceAreaPageState>(
            world.language, world.clock,
            SubDeviceAreaPageServices{world.products, world.deviceThread, world.throttle, &stores.subdeviceConfigStore(),
                                      &world.dialogs, &world.modes, &controller});
        page->setRebuild([] {});
        page->create();
        world.clock.advance(350ms);
        world.deviceThread.lines.clear();
    }
    ~SubdevicePlacement() override { stores.flush(); }

    // One report of the device thread: copies of its products.
    void report(int state = 0) {
        controller.onDeviceFindStatus(device::DeviceFindStatus{"", device::copyProductList({device}), state});
    }
    // The manager answers a scan: its news rides on the next report only.
    void scanAnswered() {
        device->findWirelessDeviceList = {lamp(device, 2, kFoundMac, model::kUnassignedArea)};
        device->isNeedFindNotify = true;
        report();
        device->isNeedFindNotify = false;
    }
    std::shared_ptr<model::WirelessSubdeviceModel> listed(int index) const {
        for (const auto& s : page->pageList())
            if (s && s->deviceIndex == index) return s;
        return nullptr;
    }
    std::shared_ptr<model::ProductWirelessManagerModel> keptManager() const {
        return std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(world.products.currentProduct());
    }
    std::string topDialog() const { return world.dialogHost.top(); }

    SpecialWorld world;
    model::ConfigStores stores{model::ConfigFolders{world.dir / "user", world.dir / "assets"}};
    std::shared_ptr<model::ProductWirelessManagerModel> device = std::make_shared<model::ProductWirelessManagerModel>();
    shell::SerialPortListController controller{shell::DeviceListServices{
        world.products, stores.preferences(), stores.lightBarUserConfigStore(), world.deviceThread, nullptr, nullptr,
        &world.dialogs, &world.language, {}}};
    std::unique_ptr<SubDeviceAreaPageState> page;
};

TEST_F(SubdevicePlacement, AFoundSubdeviceDroppedAfterTheScansNewsHasPassedIsPlacedAndSent) {
    scanAnswered();
    report();
    report();                         // the report that carried the news is gone
    world.clock.advance(4500ms);      // the page's refresh shows the found lamp
    auto found = listed(2);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->areaIndex, model::kUnassignedArea);

    page->changeSubDeviceArea(*found, kT1);
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("changeArea [2, 2, 17, 34, 51, 68, 85, 3]"));
    world.clock.advance(100ms);  // the dialog service opens it
    EXPECT_EQ(topDialog(), "Loading");
    EXPECT_TRUE(page->isChangeAreaing());
    auto kept = keptManager();
    ASSERT_EQ(kept->wirelessDeviceList.size(), 2u);
    EXPECT_EQ(kept->wirelessDeviceList[1]->areaIndex, kT1);
    EXPECT_TRUE(kept->findWirelessDeviceList.empty());

    // The manager answers done with the next report.
    report(1);
    world.clock.advance(4500ms);
    EXPECT_EQ(topDialog(), "");
    EXPECT_FALSE(page->isChangeAreaing());
}

// Bound to the manager but never given an area: it waits among the new devices
// like a found one, yet it is placed as a bound one, with the address the
// manager told since the row was drawn.
TEST_F(SubdevicePlacement, ABoundSubdeviceWithoutAnAreaIsPlacedAsABoundOne) {
    device->wirelessDeviceList[0]->areaIndex = model::kUnassignedArea;
    report();
    world.clock.advance(4500ms);
    auto row = listed(0);
    ASSERT_NE(row, nullptr);
    device->wirelessDeviceList[0]->mac = kBoundMac;
    report();

    page->changeSubDeviceArea(*row, kT1);
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("changeArea [0, 2, 17, 34, 51, 68, 85, 1]"));
    EXPECT_EQ(keptManager()->wirelessDeviceList.at(0)->areaIndex, kT1);
    world.clock.advance(100ms);
    EXPECT_EQ(topDialog(), "Loading");
}

TEST_F(SubdevicePlacement, AMoveUsesTheAddressTheLatestReportCarries) {
    world.clock.advance(4500ms);
    auto row = listed(0);  // drawn while the address was not known
    ASSERT_NE(row, nullptr);
    device->wirelessDeviceList[0]->mac = kBoundMac;  // the manager answered the address query
    report();

    page->changeSubDeviceArea(*row, kL1);
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("changeArea [0, 5, 17, 34, 51, 68, 85, 1]"));
    report(1);
    world.clock.advance(4500ms);
    world.deviceThread.lines.clear();
    page->unbindSubDevice(*row);
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("unbindOne [0, 17, 34, 51, 68, 85, 1]", "queryList"));
}

// A drop right after the page opens comes before the manager has told the
// address: the move waits for it under the loading dialog.
TEST_F(SubdevicePlacement, ADropBeforeTheAddressIsKnownGoesOutWhenItArrives) {
    world.clock.advance(4500ms);
    auto row = listed(0);
    ASSERT_NE(row, nullptr);

    page->changeSubDeviceArea(*row, kL1);
    world.clock.advance(1s);
    EXPECT_THAT(world.deviceThread.commands(), ::testing::IsEmpty());
    EXPECT_EQ(topDialog(), "Loading");
    report(1);  // a late answer to an earlier change is not this one's
    world.clock.advance(100ms);
    EXPECT_TRUE(page->isChangeAreaing());
    device->wirelessDeviceList[0]->mac = kBoundMac;
    report();
    world.clock.advance(300ms);
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("changeArea [0, 5, 17, 34, 51, 68, 85, 1]"));
    report(1);
    world.clock.advance(4500ms);
    EXPECT_EQ(topDialog(), "");
    EXPECT_FALSE(page->isChangeAreaing());
}

TEST_F(SubdevicePlacement, NoCommandGoesOutWhileTheAddressIsUnknown) {
    world.clock.advance(4500ms);
    auto row = listed(0);
    ASSERT_NE(row, nullptr);

    page->changeSubDeviceArea(*row, kL1);
    world.clock.advance(SubDeviceAreaPageState::kAreaChangeTimeout + 200ms);
    EXPECT_THAT(world.deviceThread.commands(), ::testing::IsEmpty());
    EXPECT_EQ(topDialog(), "Setting failed, please reset.");
    EXPECT_FALSE(page->isChangeAreaing());

    world.dialogs.closeAllDialogs();
    page->unbindSubDevice(*row);
    world.clock.advance(200ms);
    EXPECT_THAT(world.deviceThread.commands(), ::testing::IsEmpty());
    EXPECT_EQ(topDialog(), "Setting failed, please reset.");
}

struct MainPageHost final : shell::SubdevicePromptHost {
    bool hasBuildContext() const override { return true; }
    bool isHomePageShown() const override { return true; }
    void enterLinkModeHome() override {}
    void showHomePageAgain() override {}
    void preferSpecialTabOnce() override {}
};

TEST_F(SubdevicePlacement, TheScanFlagThePageSetsIsTheOneTheScanPromptClears) {
    MainPageHost host;
    controller.setPromptHost(&host);
    page->scanSubDevices();
    EXPECT_TRUE(world.products.isScanning);
    EXPECT_THAT(world.deviceThread.commands(), Contains("scan"));
    scanAnswered();
    world.clock.advance(200ms);
    EXPECT_EQ(topDialog(), "Discovering new light");
    EXPECT_FALSE(world.products.isScanning);
    // So the scan's time-out leaves the prompt open.
    world.clock.advance(8s);
    EXPECT_EQ(topDialog(), "Discovering new light");
}

}  // namespace
}  // namespace luxa::pages::test
