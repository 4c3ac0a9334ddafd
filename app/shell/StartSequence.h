#pragma once
// The start sequence of the main thread.
//
//   t        user folder ensured and the temporary files of killed writes
//            removed from it; the default stores, then the user stores opened
//            and loaded (they are small; nothing may read a default or save over a
//            file that has not been read yet); the version check started;
//            the five workers spawned paused (device thread, process watch,
//            screen, key hook, audio); the lighting engine's controllers
//            installed, so their worker listeners are in place
//   t+100ms  the root view is built
//   t+500ms  the device thread and the process watch are resumed (their resume
//            goes out 600 ms later) and the exit entry is armed
//
// Nothing waits for a store load or a worker. A step that throws ends the
// sequence there; the caller reports it (runReportingErrors).

#include <functional>

#include "engine/workers/EngineWorkers.h"
#include "model/ConfigStores.h"
#include "shell/AppEngine.h"
#include "shell/WindowController.h"

namespace luxa::shell {

inline constexpr Millis kRootViewDelay{100};
inline constexpr Millis kLinkThreadsDelay{500};

struct StartParts {
    AppEngine& engine;
    WindowController& window;
    model::ConfigStores& stores;  // this thread's stores, over the program's folders
    std::function<void()> runRootView;
    std::function<void()> fetchVersionInfo = {};  // started, not waited for
    engine::EngineWorkerFactories workerFactories = {};  // the real workers
};

// Returns once the two delays are armed. Every part must outlive them.
void startApp(const StartParts& parts);

// Config files in the order they are opened: built-in ones (config.json first),
// then the user's.
void openDefaultStores(model::ConfigStores& stores);
void openUserStores(model::ConfigStores& stores);

// Makes the lighting engine's controller registry of this thread over `engine`
// and lets its key results start key effects.
// The workers must be registered first: listeners of unknown workers are dropped.
void installLightingEngine(AppEngine& engine, model::ConfigStores& stores);

// Resumes the device thread and the process watch, and adds the exit entry.
void startLinkThreads(AppEngine& engine, WindowController& window);

}  // namespace luxa::shell
