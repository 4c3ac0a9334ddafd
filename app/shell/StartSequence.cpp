/*
 * Brings the program up on the main thread: it prepares the user folder, loads the stores,
 * registers the workers and installs the lighting engine at once, then leaves the root view and
 * the worker resume to two scheduler delays. The order matters, since each step uses what the one
 * before has set up.
 */
#include "shell/StartSequence.h"

#include <filesystem>

#include "engine/controllers/ModeControllerRegistry.h"

namespace luxa::shell {

void startApp(const StartParts& parts) {
    // Every later step may assume the folder exists; failing here ends the start.
    std::filesystem::create_directories(parts.stores.folders().userFolder);
    // Nothing of this run writes yet; the user folder lock keeps other copies out.
    model::removeLeftoverTempFiles(parts.stores.folders().userFolder);
    openDefaultStores(parts.stores);
    openUserStores(parts.stores);
    if (parts.fetchVersionInfo) parts.fetchVersionInfo();

    engine::registerWorkers(parts.engine.workers(), parts.workerFactories);
    installLightingEngine(parts.engine, parts.stores);

    Scheduler& scheduler = parts.engine.scheduler();
    // The callback is copied and the engine and window below are bound directly, so `parts` itself
    // may go once startApp returns.
    scheduler.after(kRootViewDelay, [runRootView = parts.runRootView] {
        if (runRootView) runRootView();
    });
    // Both delays count from the same moment and are not chained: the resume is due 400 ms after
    // the root view.
    scheduler.after(kLinkThreadsDelay, [&engine = parts.engine, &window = parts.window] {
        startLinkThreads(engine, window);
    });
}

// The results are dropped; asking for a store is what opens it.
void openDefaultStores(model::ConfigStores& stores) {
    stores.preferencesStore();
    stores.defaultColorPresetStore();
    stores.defaultMusicConfigStore();
    stores.defaultSceneConfigStore();
    stores.defaultGameKeyConfigStore();
}

void openUserStores(model::ConfigStores& stores) {
    stores.userColorPresetStore();
    stores.userSceneConfigStore();
    stores.userMusicConfigStore();
    stores.userGameKeyConfigStore();
    stores.lightBarUserConfigStore();
}

void installLightingEngine(AppEngine& engine, model::ConfigStores& stores) {
    // The registry has to be installed before the next line asks it for the game controller.
    engine::ModeControllerRegistry::install(engine.engineServices(stores));
    engine.connectKeyEffects(engine::ModeControllerRegistry::instance().gameController());
}

void startLinkThreads(AppEngine& engine, WindowController& window) {
    engine.workers().resumeWorker(engine::kDeviceCommunicateThread);
    engine.workers().resumeWorker(engine::kListenExeRunningThread);
    // One entry means one lights-off at the exit, so a second call would make exitApp send it
    // twice.
    window.addExitEntry();
}

}  // namespace luxa::shell
