/*
 * Draws the special tab's pages over made-up devices, handing `frameScreen` a callback for each
 * picture that fills the frame and brings the page into the wanted state. A `World` holds the
 * devices and services the pages work on; the frame and the pages get pointers and references into
 * it, so it has to outlive the frame. Within a callback the order matters: the page is shown, the
 * screens' clock runs until it has settled, the state is changed, and the clock runs again so that
 * the change shows. What the pages send to a device is dropped, so no reply ever comes from one.
 */
#include "SpecialScreens.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <memory>

#include "ScreenKit.h"
#include "shell/frame/ShellFrame.h"
#include "model/KeyedThrottle.h"
#include "model/ProductManager.h"
#include "model/store/FileWriter.h"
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

namespace luxa::screens {

using namespace luxa::pages;

namespace {

// One wireless manager with six sub-devices and one light bar, with the manager selected. Building
// a new one resets whatever an earlier picture changed in the lists or the selection.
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
        // Odd indexes become K5T and even ones K8R. The first four are bound, in areas 0, 3, 3 and
        // 5, so area 3 shows two devices together; 5 and 6 are unbound and go to the found list
        // with area 255. The index is also the last byte of the mac, which keeps the macs
        // distinct.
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
    // Members are initialised in the order they are declared, before the constructor's body runs:
    // `products` is built from `selection` and `throttle` from `scheduler`, so each must stay
    // below the one it uses.
    Scheduler& scheduler = screensScheduler();
    shell::LanguageState language{1};
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    model::KeyedThrottle throttle{scheduler};
    NoDeviceThread deviceThread;
    std::shared_ptr<model::ProductWirelessManagerModel> manager;
    std::shared_ptr<model::LightBarModel> bar;
};

// The special tab's stored index.
constexpr int kSpecialTab = 7;

}  // namespace

int renderSpecialScreens(const FrameScreen& frameScreen) {
    auto setupOf = [](World& world) {
        FrameSetup setup;
        setup.products = &world.products;
        setup.pages.products = &world.products;
        return setup;
    };

    // Each call makes its own World, so a picture that erases or replaces sub-devices leaves
    // nothing behind for the next.
    auto subdeviceScreen = [&](const QString& name, const std::function<void(SubDeviceAreaPage&, World&)>& arrange) {
        World world;
        frameScreen(
            name,
            [&](shell::ShellFrame& frame) {
                auto state = std::make_unique<SubDeviceAreaPageState>(
                    world.language, world.scheduler,
                    SubDeviceAreaPageServices{world.products, world.deviceThread, world.throttle, nullptr,
                                              &frame.dialogs(), nullptr, nullptr});
                auto* page = new SubDeviceAreaPage(std::move(state));
                showInModeArea(frame, kSpecialTab, page);
                page->ensureCreated();
                runEvents(450);
                arrange(*page, world);
                runEvents(300);
            },
            setupOf(world));
    };
    subdeviceScreen("special-subdevice-area", [](SubDeviceAreaPage&, World&) {});
    subdeviceScreen("special-subdevice-loading", [](SubDeviceAreaPage& page, World&) { page.pageState().scanSubDevices(); });
    // `gone` is a copy of the shared pointer to sub-device 5, taken before the erase, so the
    // device stays alive for the call that moves it to area 6, an area no other fixture uses. Only
    // sub-device 6 is then left in the found list.
    subdeviceScreen("special-subdevice-failed", [](SubDeviceAreaPage& page, World& world) {
        // A found sub-device that the next report no longer lists.
        auto gone = world.manager->findWirelessDeviceList.front();
        world.manager->findWirelessDeviceList.erase(world.manager->findWirelessDeviceList.begin());
        page.pageState().changeSubDeviceArea(*gone, 6);
    });
    // Eight new sub-devices: more than the row shows at once; then scrolled to its end.
    const auto eightNew = [](SubDeviceAreaPage& page, World& world) {
        // A reference, so the manager's own list is refilled. The page is not told of that, hence
        // the reload and refresh after the loop. Indexes run from 10 to 17, and the fifth mac byte
        // is 0x33 instead of 0x22, so none of the eight clashes with the bound devices.
        auto& found = world.manager->findWirelessDeviceList;
        found.clear();
        for (int i = 0; i < 8; ++i) {
            std::shared_ptr<model::WirelessSubdeviceModel> sub;
            if (i % 2) sub = std::make_shared<model::K5TSubdeviceModel>();
            else sub = std::make_shared<model::K8RSubdeviceModel>();
            sub->deviceIndex = 10 + i;
            sub->mac = {0x3C, 0x71, 0xBF, 0x10, 0x33, i};
            sub->manager = world.manager;
            found.push_back(sub);
        }
        page.pageState().reloadSubDeviceLists();
        page.pageState().refreshIfMounted();
    };
    subdeviceScreen("special-subdevice-eight-new", eightNew);
    subdeviceScreen("special-subdevice-eight-new-scrolled", [&](SubDeviceAreaPage& page, World& world) {
        eightNew(page, world);
        // Lets the view take in the new list before the position of its first unassigned tile is
        // read.
        runEvents(50);
        SubDeviceAreaView& view = page.areaView();
        const QPointF at = view.tileRect(model::kUnassignedArea, 0).center();
        // A delta of -120 is one wheel notch towards the user, so four make -480 in all. The point
        // is worked out once, before scrolling, as a real pointer would stay still while the tiles
        // move. `sendEvent` delivers at once, so the event can live on the stack.
        for (int notch = 0; notch < 4; ++notch) {
            QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
        }
    });
    subdeviceScreen("special-subdevice-area-full",
                    [](SubDeviceAreaPage& page, World&) { page.pageState().showAreaLimitDialog(); });

    {
        World world;
        world.selection.isLinkage = true;
        world.products.enterLinkedGroup(world.products.products);
        world.products.lastSpecialProductId = world.bar->getIdentityID();
        frameScreen(
            "special-home-two-products",
            [&](shell::ShellFrame& frame) {
                showModeTab(frame, kSpecialTab);
                runEvents(900);
                frame.dialogs().closeAllDialogs();  // the once-a-run mounting tip
                runEvents(200);
            },
            setupOf(world));
        // The same World serves both pictures; between them this code changes only the last
        // special product, from the light bar to the manager.
        world.products.lastSpecialProductId = world.manager->getIdentityID();
        frameScreen(
            "special-home-wireless-manager",
            [&](shell::ShellFrame& frame) {
                showModeTab(frame, kSpecialTab);
                runEvents(900);
                // Done here too, so the picture does not depend on whether a dialog came up in
                // this second frame.
                frame.dialogs().closeAllDialogs();
                runEvents(200);
            },
            setupOf(world));
    }
    {
        World world;
        world.selection.selectedId = world.bar->getIdentityID();
        // Declared before the store, so the folder is removed only after the store is gone. It
        // starts out empty, which is why the store is opened in the mode that creates a missing
        // file.
        QTemporaryDir dir;
        model::LightBarUserConfigStore store(dir.filePath("nimraZavel.json").toStdString(),
                                             model::JsonFileStore::Mode::CreateIfMissing);
        model::LightBarConfigService config(store);
        SpecialViewModel argument;
        argument.type = model::kProductTypeZavel;
        argument.key = world.bar->getIdentityID();
        // Both rounds build the same page over the same World and config; they differ only in
        // whether the dialogs are left open or closed before the picture.
        for (const bool tip : {true, false}) {
            frameScreen(
                tip ? "special-light-bar-tip" : "special-light-bar",
                [&](shell::ShellFrame& frame) {
                    auto state = std::make_unique<LightBarPageState>(
                        world.language, world.scheduler,
                        LightBarPageServices{world.products, world.deviceThread, world.throttle, &config,
                                             &frame.dialogs(), nullptr,
                                             [argument] { return std::optional<SpecialViewModel>(argument); }});
                    auto* page = new LightBarPage(std::move(state));
                    showInModeArea(frame, kSpecialTab, page);
                    page->ensureCreated();
                    runEvents(500);
                    if (!tip) {
                        frame.dialogs().closeAllDialogs();
                        runEvents(200);
                    }
                },
                setupOf(world));
        }
        // Finishes writes still waiting in the shared writer while the temporary folder exists; it
        // is deleted at the end of this block.
        model::FileWriter::shared().flush();
    }
    return 0;
}

}  // namespace luxa::screens
