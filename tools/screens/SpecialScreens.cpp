#include "SpecialScreens.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <memory>

#include "ScreenKit.h"
#include "model/KeyedThrottle.h"
#include "model/ProductManager.h"
#include "pages/special/LightBarPage.h"
#include "pages/special/RegisterSpecialPages.h"
#include "pages/special/SpecialProductHomePage.h"
#include "pages/subdevice/SubDeviceAreaPage.h"
#include "pages/subdevice/SubDeviceAreaView.h"
#include "shell/dialogs/DialogOverlay.h"
#include "shell/dialogs/DialogService.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/LanguageState.h"
#include "shell/ui/UiScale.h"
#include "time/QtScheduler.h"

namespace luxa::screens {

using namespace luxa::pages;

namespace {

struct World {
    World() {
        manager = std::make_shared<model::ProductWirelessManagerModel>();
        manager->type = model::kProductTypeWirelessManager;
        manager->port = "ttyUSB0";
        manager->name = "Wireless Manager";
        products.products->push_back(manager);
        struct Sub {
            int index, area, battery;
            bool bound;
        };
        for (Sub s : {Sub{1, 0, 86, true}, Sub{2, 3, 42, true}, Sub{3, 3, 100, true}, Sub{4, 5, 7, true},
                      Sub{5, 255, 64, false}, Sub{6, 255, 91, false}}) {
            std::shared_ptr<model::WirelessSubdeviceModel> sub;
            if (s.index % 2) sub = std::make_shared<model::K5TSubdeviceModel>();
            else sub = std::make_shared<model::K8RSubdeviceModel>();
            sub->deviceIndex = s.index;
            sub->mac = {0x3C, 0x71, 0xBF, 0x10, 0x22, s.index};
            sub->areaIndex = s.area;
            sub->battery = s.battery;
            sub->manager = manager;
            (s.bound ? manager->wirelessDeviceList : manager->findWirelessDeviceList).push_back(sub);
        }
        bar = std::make_shared<model::LightBarModel>();
        bar->type = model::kProductTypeZavel;
        bar->port = "ttyUSB1";
        bar->name = "Light Bar";
        bar->direction = model::LightEffectDirectionEnum::rightOrderLeftReversal;
        products.products->push_back(bar);
        selection.selectedId = manager->getIdentityID();
    }
    QtScheduler scheduler;
    shell::LanguageState language{1};
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    model::KeyedThrottle throttle{scheduler};
    NoDeviceThread deviceThread;
    std::shared_ptr<model::ProductWirelessManagerModel> manager;
    std::shared_ptr<model::LightBarModel> bar;
};

// The content area of the home page with a dialog layer over the whole window.
struct Window {
    Window() : overlay(new shell::DialogOverlay(&root)), dialogs(world.scheduler, *overlay) {
        prepareScreenWindow(root);
    }
    ~Window() {
        delete page;  // it closes its own dialogs through the service, which goes after it
    }
    void place(QWidget* shown) {
        page = shown;
        page->setParent(&root);
        page->setGeometry(0, 0, kWidth, kHeight);
        page->show();
        overlay->raise();
    }
    World world;
    QWidget root;
    shell::DialogOverlay* overlay;
    shell::DialogService dialogs;
    QPointer<QWidget> page;
};

}  // namespace

int renderSpecialScreens(const QString& folder) {
    int failures = 0;
    auto save = [&](QWidget& widget, const QString& name) {
        if (!savePng(widget, folder, name)) ++failures;
    };

    auto subdeviceScreen = [&](const QString& name, const std::function<void(SubDeviceAreaPage&, Window&)>& arrange) {
        Window window;
        auto state = std::make_unique<SubDeviceAreaPageState>(
            window.world.language, window.world.scheduler,
            SubDeviceAreaPageServices{window.world.products, window.world.deviceThread, window.world.throttle, nullptr,
                                      &window.dialogs, nullptr, nullptr});
        auto* page = new SubDeviceAreaPage(std::move(state));
        window.place(page);
        window.root.show();
        page->ensureCreated();
        runEvents(450);
        arrange(*page, window);
        runEvents(300);
        save(window.root, name);
    };
    subdeviceScreen("special-subdevice-area", [](SubDeviceAreaPage&, Window&) {});
    subdeviceScreen("special-subdevice-loading", [](SubDeviceAreaPage& page, Window&) { page.pageState().scanSubDevices(); });
    subdeviceScreen("special-subdevice-failed", [](SubDeviceAreaPage& page, Window& window) {
        // A found sub-device that the next report no longer lists.
        auto gone = window.world.manager->findWirelessDeviceList.front();
        window.world.manager->findWirelessDeviceList.erase(window.world.manager->findWirelessDeviceList.begin());
        page.pageState().changeSubDeviceArea(*gone, 6);
    });
    // Eight new sub-devices: more than the row shows at once; then scrolled to its end.
    const auto eightNew = [](SubDeviceAreaPage& page, Window& window) {
        auto& found = window.world.manager->findWirelessDeviceList;
        found.clear();
        for (int i = 0; i < 8; ++i) {
            std::shared_ptr<model::WirelessSubdeviceModel> sub;
            if (i % 2) sub = std::make_shared<model::K5TSubdeviceModel>();
            else sub = std::make_shared<model::K8RSubdeviceModel>();
            sub->deviceIndex = 10 + i;
            sub->mac = {0x3C, 0x71, 0xBF, 0x10, 0x33, i};
            sub->manager = window.world.manager;
            found.push_back(sub);
        }
        page.pageState().reloadSubDeviceLists();
        page.pageState().refreshIfMounted();
    };
    subdeviceScreen("special-subdevice-eight-new", eightNew);
    subdeviceScreen("special-subdevice-eight-new-scrolled", [&](SubDeviceAreaPage& page, Window& window) {
        eightNew(page, window);
        runEvents(50);
        SubDeviceAreaView& view = page.areaView();
        const QPointF at = view.tileRect(model::kUnassignedArea, 0).center();
        for (int notch = 0; notch < 4; ++notch) {
            QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
        }
    });
    subdeviceScreen("special-subdevice-area-full",
                    [](SubDeviceAreaPage& page, Window&) { page.pageState().showAreaLimitDialog(); });

    {
        Window window;
        window.world.selection.isLinkage = true;
        window.world.products.enterLinkedGroup(window.world.products.products);
        window.world.products.lastSpecialProductId = window.world.bar->getIdentityID();
        registerSpecialPages();
        shell::PageContext context{window.world.language, window.world.scheduler};
        context.services.products = &window.world.products;
        context.services.dialogs = &window.dialogs;
        auto* page = shell::PageFactory::forThisThread().build("SpecialProductHomePage", context, nullptr);
        window.place(page);
        window.root.show();
        page->ensureCreated();
        runEvents(900);
        window.dialogs.closeAllDialogs();  // the once-a-run mounting tip
        runEvents(200);
        save(window.root, "special-home-two-products");
        window.world.products.lastSpecialProductId = window.world.manager->getIdentityID();
        page->closePage();
        page->showPage();
        runEvents(900);
        save(window.root, "special-home-wireless-manager");
        page->closePage();
    }
    {
        Window window;
        window.world.selection.selectedId = window.world.bar->getIdentityID();
        model::LightBarUserConfigStore store(std::filesystem::temp_directory_path() / "luxa-screens-nimraZavel.json",
                                             model::JsonFileStore::Mode::CreateIfMissing);
        model::LightBarConfigService config(store);
        SpecialViewModel argument;
        argument.type = model::kProductTypeZavel;
        argument.key = window.world.bar->getIdentityID();
        auto state = std::make_unique<LightBarPageState>(
            window.world.language, window.world.scheduler,
            LightBarPageServices{window.world.products, window.world.deviceThread, window.world.throttle, &config,
                                 &window.dialogs, nullptr, [argument] { return std::optional<SpecialViewModel>(argument); }});
        auto* page = new LightBarPage(std::move(state));
        window.place(page);
        window.root.show();
        page->ensureCreated();
        runEvents(500);
        save(window.root, "special-light-bar-tip");
        window.dialogs.closeAllDialogs();
        runEvents(200);
        save(window.root, "special-light-bar");
    }
    return failures;
}

}  // namespace luxa::screens
