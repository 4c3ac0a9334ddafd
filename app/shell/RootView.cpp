/*
 * Builds the program's interface once, in an order the later steps rely on: asset folder and
 * fonts, the thread's scale taken from the screen, the window options, the services of the pages,
 * and then the ShellRoot with the notices and prompts laid over it. What the pages and hooks point
 * to is held in function statics or belongs to the program's runtime, so it outlasts the call. The
 * host services and the program checks may be missing; the interface is then built without them.
 */
#include "shell/RootView.h"

#include <QWidget>

#include <cmath>
#include <memory>

#include "engine/controllers/ModeControllerRegistry.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "shell/ProgramChecks.h"
#include "shell/devices/SerialPortListController.h"
#include "shell/dialogs/FileNoticeToast.h"
#include "shell/dialogs/NoAudioNotice.h"
#include "shell/frame/DeviceListSource.h"
#include "shell/ProgramRuntime.h"
#include "shell/frame/ShellRoot.h"
#include "shell/frame/SubdevicePrompts.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

// The bounds are multiplied by the ratio to get physical pixels: 1280 x 720 at a factor of 1.5 is
// stored as 1920 x 1080 with ratio 1.5. Without a screen service the scale stays as it is.
void initialiseUiScale(desktop::ScreenInfoService* screens) {
    UiScale& scale = UiScale::forThisThread();
    if (screens == nullptr) return;
    const desktop::Display display = screens->primaryDisplay();
    // A factor of zero or less counts as 1, so a display that reports none does not give a screen
    // of size 0.
    const double ratio = display.scaleFactor > 0 ? display.scaleFactor : 1.0;
    scale.setScreen(static_cast<int>(std::lround(display.bounds.width * ratio)),
                    static_cast<int>(std::lround(display.bounds.height * ratio)), ratio);
}

void installRootView(QWidget& view, const RootViewParts& parts) {
    // Never destroyed, like the program's runtime: its parts are referred to by
    // listeners of host services until the process ends.
    static ShellRoot* root = nullptr;
    // Later calls end here, whatever view or parts they bring.
    if (root != nullptr) return;
    setAssetDir(parts.assetDir);
    // The font and the scale must be ready before any widget is made: roundedTextButton, for one,
    // fixes its minimum height from the font's metrics and the scale when it is built.
    theme::registerFonts(QString::fromStdString((parts.assetDir / "fonts").string()));

    desktop::WindowControlService* window =
        parts.services != nullptr ? parts.services->find<desktop::WindowControlService>() : nullptr;
    initialiseUiScale(parts.services != nullptr ? parts.services->find<desktop::ScreenInfoService>() : nullptr);
    const WindowSize size = UiScale::forThisThread().computeWindowSize();
    if (window != nullptr) {
        desktop::WindowOptions options;
        options.title = "LUXA";
        options.width = std::round(size.width);
        options.height = std::round(size.height);
        options.center = true;
        options.aspectRatio = UiScale::kAspect;
        options.titleBarHidden = true;  // the interface draws its own
        options.resizable = false;
        window->setOptions(options);
    }

    model::ConfigStores& stores = model::ConfigStores::forThisThread();
    model::ProductManager& products = model::ProductManager::instance();
    AppEngine& engine = parts.program.engine();
    // Lives as long as the root: the pages keep a pointer to it.
    static engine::EngineServices engineServices = engine.engineServices(stores);
    ShellRootParts rootParts{parts.program.scheduler(), stores.preferences(), products,
                             parts.program.window(), window,
                             parts.services != nullptr ? parts.services->find<desktop::TrayIconService>() : nullptr,
                             parts.assetDir / "images" / "icon_LUXA.ico"};
    // These are plain pointers, so each target has to live as long as the pages.
    rootParts.pages = PageServices{&stores, &stores.preferences(), &products, &engine.colorOutput(), &engineServices};
    rootParts.pages.modeControllers = &engine::ModeControllerRegistry::instance();
    // The device list follows the device thread's reports for the whole run.
    static SerialPortListController* deviceList = new SerialPortListController(DeviceListServices{
        products, stores.preferences(), stores.lightBarUserConfigStore(), engine.deviceThread(),
        engineServices.workers, engineServices.effects, nullptr, nullptr,
        [] { engine::ModeControllerRegistry::instance().syncLinkMode(); }});
    rootParts.pages.deviceList = deviceList;
    // The sub-device page hears of area changes through it.
    rootParts.pages.pageListeners = deviceList;
    static std::unique_ptr<DeviceListSource> devices = makeDeviceListSource(*deviceList);
    rootParts.devices = devices.get();
    rootParts.splash = true;
    // The hooks below copy this pointer instead of capturing `parts`, which is only a reference
    // and may be gone when they run. A null pointer turns the update and administrator hooks into
    // no-ops.
    ProgramChecks* checks = parts.checks;
    rootParts.pages.updates = checks != nullptr ? &checks->update() : nullptr;
    rootParts.hooks.armUpdateOffer = [checks] {
        if (checks != nullptr) checks->update().armStartOffer();
    };
    rootParts.hooks.checkAdminLocation = [checks] {
        if (checks != nullptr) checks->admin().checkAdminLocation();
    };
    rootParts.hooks.syncLinkMode = [] { engine::ModeControllerRegistry::instance().syncLinkMode(); };
    // Capturing the engine by reference holds because it is part of the program's runtime, which
    // is never destroyed.
    rootParts.hooks.listenForAutoGames = [&engine](std::function<void(const model::GamePreference&)> handler) {
        engine.workers().addWorkerListener(engine::kListenExeRunningThread, "MainPage",
                                           [handler](const device::WorkerPayload& payload) {
                                               // The payload is a variant; a message of the process
                                               // watch that carries anything but a GamePreference
                                               // is ignored.
                                               if (const auto* entry = std::get_if<model::GamePreference>(&payload)) {
                                                   handler(*entry);
                                               }
                                           });
    };
    root = new ShellRoot(rootParts, view);
    showFileNoticesOver(view, root->language());
    showNoAudioNoticesOver(view, root->language(), *engineServices.workers);
    // Only now do the frame's dialogs and the language exist, so the checks get them after the
    // root is built.
    if (checks != nullptr) checks->attachDialogs(&root->frame().dialogs(), &root->language());
    // The scan prompts open over the main page, and their "goToSetting" opens its home page.
    static MainPagePromptHost promptHost(root->frame());
    attachSubdevicePrompts(*deviceList, root->frame(), root->language(), promptHost);
}

}  // namespace luxa::shell
