#include "HomeScreens.h"

#include <QTemporaryDir>
#include <QVBoxLayout>

#include <fstream>
#include <functional>

#include "FrameScreen.h"
#include "ScreenKit.h"
#include "shell/frame/ShellFrame.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "model/store/FileWriter.h"
#include "pages/home/HomePage.h"
#include "shell/frame/SplashView.h"

namespace luxa::screens {

using namespace luxa::shell;

namespace {

std::shared_ptr<model::ProductModel> device(int type, int subdevices) {
    auto product = model::createProductModel(type);
    product->type = type;
    product->port = "/dev/ttyUSB0";
    product->name = "fixture";
    if (auto manager = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(product)) {
        for (int i = 0; i < subdevices; ++i) manager->wirelessDeviceList.push_back(std::make_shared<model::K5TSubdeviceModel>());
    }
    return product;
}

// The home page over one device inside the frame, its tab chosen as the main
// page chooses it.
void homeScreen(const FrameScreen& frameScreen, const QString& name, std::shared_ptr<model::ProductModel> product,
                const std::function<void(pages::HomePage&)>& arrange = {}) {
    QTemporaryDir dir;
    std::ofstream(dir.filePath("config.json").toStdString()) << R"({"modeIndex": 4})";
    model::PreferencesStore store(dir.filePath("config.json").toStdString());
    model::PreferencesService preferences(store);
    model::DeviceSelectionState selection;
    model::ProductManager products(selection);
    products.products->push_back(product);
    selection.selectedId = product->getIdentityID();
    FrameSetup setup;
    setup.products = &products;
    setup.pages.products = &products;
    setup.pages.preferences = &preferences;
    frameScreen(
        name,
        [&](shell::ShellFrame& frame) {
            pages::HomePage* page = required(homePageOf(frame), "home page");
            if (page == nullptr) return;
            frame.switcher().switchTo("HomePage");
            runEvents(400);
            // The offscreen pointer rests wherever the window put it: no hover unless asked.
            page->homeState().setHoveredTab(-1);
            if (arrange) arrange(*page);
            runEvents(30);
        },
        setup);
    model::FileWriter::shared().flush();
}

}  // namespace

int renderHomeScreens(const FrameScreen& frameScreen) {
    int failures = 0;
    // A light bar: the special tab on top, its stored colour mode current.
    homeScreen(frameScreen, "home-light-bar", device(9, 0));
    // A wireless manager with a sub-device, the pointer over the music tab.
    homeScreen(frameScreen, "home-wireless-manager", device(10, 1), [](pages::HomePage& page) {
        page.homeState().setHoveredTab(6);
    });
    // A wireless manager without sub-devices: the special tab, whatever is stored.
    homeScreen(frameScreen, "home-wireless-manager-empty", device(10, 0));
    // The power switched off.
    homeScreen(frameScreen, "home-power-off", device(2, 0), [](pages::HomePage& page) {
        page.homeState().togglePower();
    });

    SplashView splash;
    splash.resize(windowWidth(), windowHeight());
    splash.freezeAt(0);
    splash.show();
    runEvents(20);
    failures += deliverScreen(splash, "home-splash") ? 0 : 1;
    splash.freezeAt(1300);
    runEvents(20);
    failures += deliverScreen(splash, "home-splash-darkening") ? 0 : 1;
    return failures;
}

}  // namespace luxa::screens
