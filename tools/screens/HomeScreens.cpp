#include "HomeScreens.h"

#include <QTemporaryDir>
#include <QVBoxLayout>

#include <fstream>
#include <functional>

#include "ScreenKit.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "model/store/FileWriter.h"
#include "pages/home/HomePage.h"
#include "shell/frame/SplashView.h"
#include "time/QtScheduler.h"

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

// The home page over one device, its tab chosen as the main page chooses it.
bool homeScreen(const QString& folder, const QString& name, std::shared_ptr<model::ProductModel> product,
                const std::function<void(pages::HomePage&)>& arrange = {}) {
    QTemporaryDir dir;
    std::ofstream(dir.filePath("config.json").toStdString()) << R"({"modeIndex": 4})";
    model::PreferencesStore store(dir.filePath("config.json").toStdString());
    model::PreferencesService preferences(store);
    model::DeviceSelectionState selection;
    model::ProductManager products(selection);
    products.products->push_back(product);
    selection.selectedId = product->getIdentityID();
    QtScheduler scheduler;
    LanguageState language(1);
    PageContext context{language, scheduler};
    context.services.products = &products;
    context.services.preferences = &preferences;

    QWidget window;
    prepareScreenWindow(window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new pages::HomePage(context, &window);
    layout->addWidget(page);
    window.show();
    runEvents(30);
    page->selectInitialModeTab();
    runEvents(260);
    // The offscreen pointer rests wherever the window put it: no hover unless asked.
    page->homeState().setHoveredTab(-1);
    if (arrange) arrange(*page);
    runEvents(30);
    const bool ok = savePng(window, folder, name);
    delete page;
    model::FileWriter::shared().flush();
    return ok;
}

}  // namespace

int renderHomeScreens(const QString& folder) {
    pages::registerHomePages();
    int failures = 0;
    // A light bar: the special tab on top, its stored colour mode current.
    failures += homeScreen(folder, "home-light-bar", device(9, 0)) ? 0 : 1;
    // A wireless manager with a sub-device, the pointer over the music tab.
    failures += homeScreen(folder, "home-wireless-manager", device(10, 1), [](pages::HomePage& page) {
        page.homeState().setHoveredTab(6);
    }) ? 0 : 1;
    // A wireless manager without sub-devices: the special tab, whatever is stored.
    failures += homeScreen(folder, "home-wireless-manager-empty", device(10, 0)) ? 0 : 1;
    // The power switched off.
    failures += homeScreen(folder, "home-power-off", device(2, 0), [](pages::HomePage& page) {
        page.homeState().togglePower();
    }) ? 0 : 1;

    SplashView splash;
    splash.resize(kWidth, kHeight);
    splash.freezeAt(0);
    splash.show();
    runEvents(20);
    failures += savePng(splash, folder, "home-splash") ? 0 : 1;
    splash.freezeAt(1300);
    runEvents(20);
    failures += savePng(splash, folder, "home-splash-darkening") ? 0 : 1;
    return failures;
}

}  // namespace luxa::screens
