#include "shell/RootView.h"

#include <QWidget>

#include <cmath>
#include <memory>

#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "shell/ProgramRuntime.h"
#include "shell/frame/ShellRoot.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

void initialiseUiScale(desktop::ScreenInfoService* screens) {
    UiScale& scale = UiScale::forThisThread();
    if (screens == nullptr) return;
    const desktop::Display display = screens->primaryDisplay();
    const double ratio = display.scaleFactor > 0 ? display.scaleFactor : 1.0;
    scale.setScreen(static_cast<int>(std::lround(display.bounds.width * ratio)),
                    static_cast<int>(std::lround(display.bounds.height * ratio)), ratio);
}

void installRootView(QWidget& view, const RootViewParts& parts) {
    // Never destroyed, like the program's runtime: its parts are referred to by
    // listeners of host services until the process ends.
    static ShellRoot* root = nullptr;
    if (root != nullptr) return;
    setAssetDir(parts.assetDir);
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
    ShellRootParts rootParts{parts.program.scheduler(), stores.preferences(), model::ProductManager::instance(),
                             parts.program.window(), window,
                             parts.services != nullptr ? parts.services->find<desktop::TrayIconService>() : nullptr,
                             parts.assetDir / "images" / "icon_LUXA.ico"};
    root = new ShellRoot(rootParts, view);
}

}  // namespace luxa::shell
