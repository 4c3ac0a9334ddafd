#include "ProductScreens.h"

#include <QTemporaryDir>

#include <functional>

#include "ScreenKit.h"
#include "device/DeviceFindStatus.h"
#include "device/colour/ColorOutput.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "pages/product/SelectProductPage.h"
#include "shell/devices/SerialPortListController.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/LanguageState.h"
#include "time/QtScheduler.h"

namespace luxa::screens {

namespace {

std::shared_ptr<model::ProductModel> product(int type, const std::string& port) {
    auto made = model::createProductModel(type);
    made->type = type;
    made->name = model::productModelName(type);
    made->port = port;
    return made;
}

}  // namespace

int renderProductScreens(const QString& folder) {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    model::ConfigStores stores(model::ConfigFolders{root, root});
    model::DeviceSelectionState selection;
    model::ProductManager products(selection);
    NoDeviceThread deviceThread;
    shell::SerialPortListController deviceList(shell::DeviceListServices{
        products, stores.preferences(), stores.lightBarUserConfigStore(), deviceThread, nullptr, nullptr, nullptr, nullptr, {}});
    QtScheduler scheduler;
    shell::LanguageState language(1);

    int failures = 0;
    auto screen = [&](const QString& name, const device::DeviceFindStatus& report) {
        deviceList.onDeviceFindStatus(report);
        shell::PageContext context{language, scheduler};
        context.services.products = &products;
        context.services.deviceList = &deviceList;
        pages::SelectProductPage page(context, nullptr);
        page.resize(kWidth, kHeight);
        page.show();
        runEvents(50);
        if (!savePng(page, folder, QStringLiteral("product-") + name)) ++failures;
    };
    screen("empty-usb-occupied", device::DeviceFindStatus{device::kStatusUsbOccupy, {}, 0});
    screen("one-device", device::DeviceFindStatus{"", {product(1, "/dev/ttyUSB0")}, 0});
    screen("two-devices-linkage",
           device::DeviceFindStatus{"", {product(1, "/dev/ttyUSB0"), product(9, "/dev/ttyUSB1")}, 0});
    screen("five-devices", device::DeviceFindStatus{"",
                                                    {product(1, "/dev/ttyUSB0"), product(9, "/dev/ttyUSB1"),
                                                     product(10, "/dev/ttyUSB2"), product(7, "/dev/ttyUSB3"),
                                                     product(3, "/dev/ttyUSB4")},
                                                    0});
    stores.flush();
    return failures;
}

}  // namespace luxa::screens
