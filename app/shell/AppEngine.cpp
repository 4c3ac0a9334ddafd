#include "shell/AppEngine.h"

#include "engine/effects/EffectOutput.h"
#include "engine/sampling/ScreenThemeColorOutPut.h"

namespace luxa::shell {

AppEngine::AppEngine(Scheduler& mainScheduler, device::WorkerRuntime& runtime, model::ProductManager& products)
    : scheduler_(mainScheduler),
      products_(products),
      workers_(mainScheduler, runtime),
      deviceThread_(workers_),
      colorOutput_(products, deviceThread_),
      workerControl_(workers_),
      deviceOutput_(colorOutput_),
      effectOutput_(std::make_shared<engine::DeviceEffectOutput>(colorOutput_)),
      effectServices_{&mainScheduler, effectOutput_, nullptr},
      effects_(products) {
    // Music, scene and key effects tick on the main thread and send through its colour output.
    effects_.setEffectServices(effectServices_);
}

engine::EngineServices AppEngine::engineServices(model::ConfigStores& stores) {
    engine::EngineServices services;
    services.products = &products_;
    services.preferences = &stores.preferences();
    services.stores = &stores;
    services.workers = &workerControl_;
    services.device = &deviceOutput_;
    services.effects = &effects_;
    // The screen worker captures only the areas it is handed when the sources
    // are re-evaluated: without them sync and movie mode would light nothing.
    services.captureAreas = [] { return engine::ScreenThemeColorOutPut::forThisThread().buildAllCaptureAreas(); };
    return services;
}

void AppEngine::connectKeyEffects(engine::GameController& game) {
    engine::connectKeyEffects(game, products_, effects_.table(), effectServices_);
}

}  // namespace luxa::shell
