#include "ModeScreens.h"

#include <QTemporaryDir>
#include <QWidget>

#include <functional>

#include "ScreenKit.h"
#include "device/colour/ColorOutput.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "pages/modes/ModePages.h"

namespace luxa::screens {

namespace {

std::shared_ptr<model::ProductModel> bar(const std::string& port) {
    auto product = model::createProductModel(2);
    product->type = 2;
    product->name = "Bar";
    product->port = port;
    return product;
}

std::shared_ptr<model::ProductWirelessManagerModel> manager() {
    auto hub = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(model::createProductModel(10));
    hub->type = 10;
    hub->name = "Hub";
    hub->port = "/dev/ttyUSB1";
    hub->top = hub->leftBottom = hub->rightBottom = hub->left = hub->right = 0;
    for (int i = 0; i < 3; ++i) {
        const int type = i < 2 ? model::kProductTypeK5T : model::kProductTypeK8R;
        auto sub = std::dynamic_pointer_cast<model::WirelessSubdeviceModel>(model::createProductModel(type));
        sub->type = type;
        sub->deviceIndex = i;
        sub->mac = {10, 20, 30, 40, 50, i};
        sub->areaIndex = i;
        sub->manager = hub;
        hub->wirelessDeviceList.push_back(sub);
    }
    return hub;
}

}  // namespace

int renderModeScreens(const QString& folder, shell::LanguageState& language, Scheduler& scheduler) {
    int failures = 0;
    QTemporaryDir dir;
    model::ConfigStores stores(model::ConfigFolders{dir.filePath("user").toStdString(), dir.filePath("assets").toStdString()});
    struct Fixture {
        const char* name;
        std::function<void(model::ProductManager&)> arrange;
    };
    const std::vector<Fixture> fixtures{
        {"light-bar",
         [](model::ProductManager& products) {
             products.products->push_back(bar("/dev/ttyUSB0"));
             products.selection().selectedId = products.products->back()->getIdentityID();
         }},
        {"linked",
         [](model::ProductManager& products) {
             products.products->push_back(bar("/dev/ttyUSB0"));
             products.products->push_back(manager());
             products.selection().selectedId = products.products->front()->getIdentityID();
             products.enterLinkedGroup(products.products);
         }},
        {"wireless",
         [](model::ProductManager& products) {
             products.products->push_back(manager());
             products.selection().selectedId = products.products->back()->getIdentityID();
         }},
    };
    const std::vector<std::string> pageNames{"ColorPage", "SyncPage", "MoviePage", "WhitePage"};
    for (const auto& fixture : fixtures) {
        model::DeviceSelectionState selection;
        model::ProductManager products(selection);
        fixture.arrange(products);
        NoDeviceThread deviceThread;
        device::ColorOutput output(products, deviceThread);
        for (const auto& pageName : pageNames) {
            shell::PageContext context{language, scheduler};
            context.services.products = &products;
            context.services.stores = &stores;
            context.services.colorOutput = &output;
            QWidget window;
            prepareScreenWindow(window);
            shell::PageView* page = shell::PageFactory::forThisThread().build(pageName, context, &window);
            if (page == nullptr) {
                ++failures;
                continue;
            }
            page->setGeometry(window.rect());
            window.show();
            page->ensureCreated();
            runEvents(1700);  // past the colour page's first wireless refresh
            page->state().refreshIfMounted();
            runEvents(20);
            QString name = QString::fromStdString(pageName).toLower().replace("page", "");
            if (name == "color") name = "colour";
            if (!savePng(window, folder, "modes-" + name + "-" + fixture.name)) ++failures;
            page->closePage();
        }
    }
    return failures;
}

}  // namespace luxa::screens
