/*
 * Builds the products, sub-devices and wired-up controller that the device list tests feed with
 * reports. Products come from the model factory, so each fake has the concrete class its type
 * number selects, while sub-devices are appended straight to a manager's lists. The harness
 * constructor creates the store folders, gathers its own fakes into the service bundle and hands
 * that to the controller it owns.
 */
#include "DeviceListFakes.h"

#include <filesystem>

namespace luxa::test {

std::shared_ptr<model::ProductModel> reportedProduct(int type, const std::string& port) {
    auto product = model::createProductModel(type);
    product->type = type;
    product->name = model::productModelName(type);
    product->port = port;
    return product;
}

std::shared_ptr<model::ProductWirelessManagerModel> reportedManager(const std::string& port) {
    // The factory returns the base class, and the cast gives null unless the type number really
    // selects the manager class.
    return std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(
        reportedProduct(model::kProductTypeWirelessManager, port));
}

namespace {
std::shared_ptr<model::WirelessSubdeviceModel> subdevice(int deviceIndex, int areaIndex) {
    auto sub = std::make_shared<model::K5TSubdeviceModel>();
    sub->deviceIndex = deviceIndex;
    sub->areaIndex = areaIndex;
    // Only the last element varies, so two fakes share a mac exactly when their index is equal:
    // index 2 gives 1, 2, 3, 4, 5, 2.
    sub->mac = {1, 2, 3, 4, 5, deviceIndex};
    return sub;
}
}  // namespace

void addFoundSubdevice(model::ProductWirelessManagerModel& manager, int deviceIndex, int areaIndex) {
    manager.findWirelessDeviceList.push_back(subdevice(deviceIndex, areaIndex));
    // The flag marks the found list as news; without it the kept manager ignores the list.
    manager.isNeedFindNotify = true;
}

void addBoundSubdevice(model::ProductWirelessManagerModel& manager, int deviceIndex) {
    manager.wirelessDeviceList.push_back(subdevice(deviceIndex, 0));
}

model::ProductList nextReport(const model::ProductList& list) { return device::copyProductList(list); }

DeviceListHarness::DeviceListHarness()
    : stores(model::ConfigFolders{dir.path() / "user", dir.path() / "assets"}) {
    std::filesystem::create_directories(dir.path() / "user");
    std::filesystem::create_directories(dir.path() / "assets");
    // The bundle holds pointers to harness members and a lambda over this, so the harness must not
    // move after construction.
    shell::DeviceListServices services{products,  stores.preferences(), stores.lightBarUserConfigStore(),
                                       deviceThread, &workers,            &effects,
                                       &dialogs,  nullptr,              [this] { ++syncLinkCalls; }};
    controller = std::make_unique<shell::SerialPortListController>(std::move(services));
    controller->setPromptHost(&host);
}

std::vector<std::string> DeviceListHarness::dialogTitles() const {
    std::vector<std::string> titles;
    for (const auto& [key, model] : dialogHost.shown) titles.push_back(model.title);
    return titles;
}

}  // namespace luxa::test
