/*
 * Feeds a series of fixture device reports to a serial port list controller and draws the product
 * selection page after each one. One product manager, selection and controller serve all the
 * screens, so state left by one report is still there when the next arrives. The stores behind
 * them write to a temporary folder that lasts for the call.
 */
#include "ProductScreens.h"

#include <QTemporaryDir>

#include <functional>

#include "ScreenKit.h"
#include "shell/frame/ShellFrame.h"
#include "device/DeviceFindStatus.h"
#include "device/colour/ColorOutput.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "pages/product/SelectProductPage.h"
#include "shell/devices/SerialPortListController.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/LanguageState.h"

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

void renderProductScreens(const FrameScreen& frameScreen) {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    // The one temporary folder serves as both config folders, which keeps these stores out of the
    // user's own settings.
    model::ConfigStores stores(model::ConfigFolders{root, root});
    model::DeviceSelectionState selection;
    model::ProductManager products(selection);
    NoDeviceThread deviceThread;
    shell::SerialPortListController deviceList(shell::DeviceListServices{
        products, stores.preferences(), stores.lightBarUserConfigStore(), deviceThread, nullptr, nullptr, nullptr, nullptr, {}});
    auto screen = [&](const QString& name, const device::DeviceFindStatus& report) {
        // The report goes in before the frame is built, so the page is created over the list it is
        // to show.
        deviceList.onDeviceFindStatus(report);
        FrameSetup setup;
        // Frame and page must get the manager the controller works on; left null, frameScreen
        // would fall back to the fixtures' own.
        setup.products = &products;
        setup.pages.products = &products;
        setup.pages.deviceList = &deviceList;
        frameScreen(
            QStringLiteral("product-") + name,
            [&](shell::ShellFrame& frame) {
                frame.switcher().switchTo("SelectProductPage");
                runEvents(200);
            },
            setup);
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
    // Pending writes have to land before dir, the first local made and so the last destroyed,
    // deletes the folder.
    stores.flush();
}

}  // namespace luxa::screens
