/*
 * Draws the colour, sync, movie and white pages over a table of device arrangements. Each fixture
 * gets its own products, selection and outputs; its `arrange` fills them, and then each page it
 * lists is drawn through a separate frameScreen call. Inside the frame the page's tab is opened, a
 * wait and a refresh bring the page up to date, and an optional `act` puts it in a special state.
 * The config stores are shared by all the fixtures, so what one saves is there for those after it,
 * and they are flushed before their temporary folder goes.
 */
#include "ModeScreens.h"

#include <QTemporaryDir>
#include <QWidget>

#include <functional>

#include "ScreenKit.h"
#include "pages/home/HomeTabRules.h"
#include "shell/frame/ShellFrame.h"
#include "device/colour/ColorOutput.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "engine/EngineAdapters.h"
#include "engine/controllers/ModeControllerRegistry.h"
#include "pages/modes/ModePages.h"
#include "shell/controls/ToggleSwitch.h"

namespace luxa::screens {

namespace {

// Makes a product of type 2 unless another is asked for. The caller still has to add it to a
// product list and select it.
std::shared_ptr<model::ProductModel> bar(const std::string& port, int type = 2) {
    auto product = model::createProductModel(type);
    product->type = type;
    product->name = "Bar";
    product->port = port;
    return product;
}

// Two K5T and one K8R by default.
std::shared_ptr<model::ProductWirelessManagerModel> manager(
    std::vector<int> types = {model::kProductTypeK5T, model::kProductTypeK5T, model::kProductTypeK8R}) {
    auto hub = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(model::createProductModel(10));
    hub->type = 10;
    hub->name = "Hub";
    // Differs from the bars' port because the linked fixtures hold a bar and a hub at once.
    hub->port = "/dev/ttyUSB1";
    hub->top = hub->leftBottom = hub->rightBottom = hub->left = hub->right = 0;
    for (int i = 0; i < static_cast<int>(types.size()); ++i) {
        const int type = types[static_cast<std::size_t>(i)];
        // The cast result is used directly, so `types` may name only products that are created as
        // wireless sub-devices.
        auto sub = std::dynamic_pointer_cast<model::WirelessSubdeviceModel>(model::createProductModel(type));
        sub->type = type;
        sub->deviceIndex = i;
        // Only the last number differs, and it is the position: the third sub-device ends in 2.
        // The stored names in renderModeScreens rely on this pattern, so the two must change
        // together.
        sub->mac = {10, 20, 30, 40, 50, i};
        sub->areaIndex = i;
        sub->manager = hub;
        hub->wirelessDeviceList.push_back(sub);
    }
    return hub;
}

// No workers run while the screens are drawn.
class NoWorkers final : public engine::WorkerControl {
public:
    void resumeWorker(const std::string&) override {}
    void pauseWorker(const std::string&) override {}
    void postRawToWorker(const std::string&, std::vector<int>) override {}
    void postRawValueToWorker(const std::string&, int) override {}
    // Drops the listener, so whoever registers here never hears from a worker.
    void addWorkerListener(const std::string&, const std::string&, Listener) override {}
};

// The stored index of the mode tab that shows the page.
int tabOfPage(const std::string& pageName) {
    for (const pages::ModeTab& tab : pages::modeTabRecords()) {
        if (tab.pageName == pageName) return tab.index;
    }
    // Index 0 also stands for "not found", so the page names used below must match the tab records
    // exactly.
    return 0;
}

}  // namespace

void renderModeScreens(const FrameScreen& frameScreen) {
    // Declared before the stores so that it is destroyed after them; its destructor deletes the
    // folder.
    QTemporaryDir dir;
    model::ConfigStores stores(model::ConfigFolders{dir.filePath("user").toStdString(), dir.filePath("assets").toStdString()});
    struct Fixture {
        const char* name;
        std::function<void(model::ProductManager&)> arrange;
        std::vector<std::string> pages = {};  // every mode page when empty
        std::function<void(shell::PageView&)> act = {};
        // The mode controllers, through which the colour page reads its presets.
        bool withControllers = false;
    };
    const auto select = [](model::ProductManager& products, std::shared_ptr<model::ProductModel> product) {
        products.products->push_back(std::move(product));
        // Reads the id through the list because `product` was moved from on the line before.
        products.selection().selectedId = products.products->back()->getIdentityID();
    };
    const std::vector<std::string> picturePages{"SyncPage", "WhitePage"};
    // Six sub-devices the user named (on the colour page each tile shows its name).
    const std::vector<int> sixTypes{model::kProductTypeK5T, model::kProductTypeK8R, model::kProductTypeK5T,
                                    model::kProductTypeK8R, model::kProductTypeK5T, model::kProductTypeK8R};
    // Runs parallel to `sixTypes`: name i belongs to the sub-device that manager puts at position
    // i, so "Shelf" is the K5T at 2.
    const std::vector<std::string> sixNames{"Desk left", "Desk right", "Shelf", "Behind the TV", "Window", "Sofa"};
    for (std::size_t i = 0; i < sixNames.size(); ++i) {
        model::SubdeviceConfigFileModel entry = model::SubdeviceConfigFileModel::create();
        // Spells the address that manager gives sub-device i, each number behind a dash: i = 3
        // yields "-10-20-30-40-50-3". Hubs with fewer sub-devices use the same addresses from 0
        // upwards.
        entry.subdeviceId = "-10-20-30-40-50-" + std::to_string(i);
        entry.nikeName = sixNames[i];
        stores.subdeviceConfigStore().upsertSubdevice(entry);
    }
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
             // Receives the manager's own product list, so both devices must have been added by
             // now.
             products.enterLinkedGroup(products.products);
         }},
        {"wireless",
         [](model::ProductManager& products) {
             products.products->push_back(manager());
             products.selection().selectedId = products.products->back()->getIdentityID();
         }},
        {"wireless-six-named", [&](model::ProductManager& products) { select(products, manager(sixTypes)); },
         {"ColorPage"}},
        {"linked-six-named",
         [&](model::ProductManager& products) {
             // The bar goes in first, so front() below selects it and not the hub.
             products.products->push_back(bar("/dev/ttyUSB0"));
             products.products->push_back(manager(sixTypes));
             products.selection().selectedId = products.products->front()->getIdentityID();
             products.enterLinkedGroup(products.products);
         },
         {"ColorPage"}},
        {"zavel", [&](model::ProductManager& products) { select(products, bar("/dev/ttyUSB0", model::kProductTypeZavel)); },
         picturePages},
        {"wireless-k5t",
         [&](model::ProductManager& products) {
             select(products, manager({model::kProductTypeK5T, model::kProductTypeK5T}));
         },
         picturePages},
        {"wireless-k8r",
         [&](model::ProductManager& products) { select(products, manager({model::kProductTypeK8R})); }, picturePages},
        // Music sync switched on: the first step of the blink, the dark drawings
        // showing through the faded picture.
        {"zavel-music-blink",
         [&](model::ProductManager& products) { select(products, bar("/dev/ttyUSB0", model::kProductTypeZavel)); },
         {"SyncPage"},
         [](shell::PageView& page) {
             if (auto* sync = required(dynamic_cast<pages::SyncPage*>(&page), "sync page")) {
                 sync->musicSwitch().click();
                 // The switch has slid over; the blink's next step is still far.
                 runEvents(shell::ToggleSwitch::kSlideMs);
                 // Searches by type alone, at any depth below the page.
                 if (auto* picture = required(sync->findChild<pages::ModeIllustrationView*>(), "sync picture")) {
                     picture->settle();
                 }
             }
         }},
        // Six presets of several colours (four show, the list scrolls), one
        // with a name too long for its swatch, the second under the pointer.
        {"light-bar-presets",
         [&](model::ProductManager& products) {
             select(products, bar("/dev/ttyUSB0"));
             const std::vector<std::pair<std::string, std::vector<model::RgbColor>>> presets{
                 {"Sunset", {{255, 80, 0}, {255, 0, 90}, {120, 0, 255}}},
                 {"Forest", {{0, 160, 60}, {180, 255, 0}}},
                 {"Ocean breeze at the harbour", {{0, 60, 255}, {0, 220, 255}, {255, 255, 255}}},
                 {"Red", {{255, 0, 0}}},
                 {"Candy", {{255, 0, 200}, {0, 255, 255}, {255, 255, 0}, {0, 0, 255}}},
                 {"Night", {{20, 0, 90}, {0, 0, 30}}}};
             // The presets land in the shared stores. This fixture is the last in the table, so no
             // other screen is drawn with them.
             for (const auto& [name, colours] : presets) {
                 model::ColorPreset preset = stores.userColorPresetStore().newPreset();
                 preset.name = name;
                 // The bottom areas take a single colour, the first on the right and the last on
                 // the left. "Sunset" gets {255, 80, 0} and {120, 0, 255} there and all three
                 // colours elsewhere; for "Red" both are the same. A preset without colours would
                 // break front() and back().
                 preset.rightBottomLightList = {colours.front()};
                 preset.rightLightList = colours;
                 preset.topLightList = colours;
                 preset.leftLightList = colours;
                 preset.leftBottomLightList = {colours.back()};
                 stores.userColorPresetStore().upsertPreset(preset);
             }
         },
         {"ColorPage"},
         [](shell::PageView& page) {
             if (auto* colour = required(dynamic_cast<pages::ColorPage*>(&page), "colour page")) {
                 colour->colorState().setHoveredPresetIndex(1);
             }
         },
         true},
    };
    // The pages drawn, in this order, for a fixture that lists none of its own.
    const std::vector<std::string> pageNames{"ColorPage", "SyncPage", "MoviePage", "WhitePage"};
    for (const auto& fixture : fixtures) {
        // New for each fixture, so no selection or linked group carries over. The objects below
        // refer to these two, which are declared first and so destroyed last.
        model::DeviceSelectionState selection;
        model::ProductManager products(selection);
        // Fills the products before the output, the bridge and the controllers are made over them.
        fixture.arrange(products);
        NoDeviceThread deviceThread;
        device::ColorOutput output(products, deviceThread);
        NoWorkers workers;
        engine::ColourDeviceOutput deviceOutput(output);
        engine::EffectsBridge effects(products);
        // Stays null unless the fixture asks for controllers, and the pages are then handed that
        // null pointer.
        std::unique_ptr<engine::ModeControllerRegistry> controllers;
        if (fixture.withControllers) {
            controllers = std::make_unique<engine::ModeControllerRegistry>(engine::EngineServices{
                &products, &stores.preferences(), &stores, &workers, &deviceOutput, &effects, {}});
        }
        // Both choices are existing const vectors, so the loop walks one of them without a copy.
        for (const auto& pageName : fixture.pages.empty() ? pageNames : fixture.pages) {
            FrameSetup setup;
            setup.products = &products;
            setup.pages.products = &products;
            setup.pages.stores = &stores;
            setup.pages.colorOutput = &output;
            setup.pages.modeControllers = controllers.get();
            // "ColorPage" becomes "colorpage", then "color" and, on the next line, "colour", so
            // the first screen is called "modes-colour-light-bar".
            QString name = QString::fromStdString(pageName).toLower().replace("page", "");
            if (name == "color") name = "colour";
            frameScreen(
                "modes-" + name + "-" + fixture.name,
                [&](shell::ShellFrame& frame) {
                    shell::PageView* page = showModeTab(frame, tabOfPage(pageName));
                    if (page == nullptr) return;
                    runEvents(1700);  // past the colour page's first wireless refresh
                    page->state().refreshIfMounted();
                    runEvents(20);
                    // Comes after the refresh above, so the hover or click it makes is not
                    // followed by another refresh from here.
                    if (fixture.act) fixture.act(*page);
                },
                setup);
        }
    }
    // Finishes pending writes while the folder still exists; it is deleted on return.
    stores.flush();
}

}  // namespace luxa::screens
