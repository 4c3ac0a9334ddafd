/*
 * Builds the main thread's colour sources and mode controllers once, wires them to the key and
 * audio workers, and adjusts the running effects when the linked state changes. The services have
 * to be installed before the first instance() call, and the registry then works on its own copy of
 * them. Worker payloads enter through the sources, which fan them out to the controllers
 * registered here.
 */
#include "engine/controllers/ModeControllerRegistry.h"

#include <optional>
#include <stdexcept>

#include "model/ProductManager.h"

namespace luxa::engine {
namespace {

// Each thread has its own slot, so install() and instance() must run on the same thread to see the
// same services.
std::optional<EngineServices>& installedServices() {
    thread_local std::optional<EngineServices> services;
    return services;
}

std::unique_ptr<ModeControllerRegistry>& builtRegistry() {
    thread_local std::unique_ptr<ModeControllerRegistry> registry;
    return registry;
}

}  // namespace

// The services are the first member because the linked state and the sources are initialised from
// them, and the controllers keep references to this copy.
ModeControllerRegistry::ModeControllerRegistry(EngineServices services)
    : services_(std::move(services)),
      linkedCopy_(services_.products->selection().isLinkage),
      game_(services_),
      music_(services_),
      scenes_(services_),
      presets_(services_) {
    WorkerControl& workers = *services_.workers;
    // The listeners capture this registry, which cannot be copied, so the captured address holds
    // for as long as it lives.
    workers.addWorkerListener(kKeyWorkerName, kGameControllerName,
                              [this](const device::WorkerPayload& payload) { game_.onKeyResult(payload); });
    workers.addWorkerListener(kAudioWorkerName, kMusicControllerName,
                              [this](const device::WorkerPayload& payload) { music_.onMusicLevel(payload); });

    // One shared controller serves all three sources. In the music source it is registered ahead
    // of the music controller, so a new level reaches it before the music effects.
    syncMovieGame_ = std::make_shared<SyncMovieGameModeController>(services_, syn_, music_, game_);
    controllers_.emplace_back(kSyncMovieGameModeControllerName, syncMovieGame_);
    syn_.addModeController(kSyncMovieGameModeControllerName, syncMovieGame_);
    music_.addModeController(kSyncMovieGameModeControllerName, syncMovieGame_);
    game_.addModeController(kSyncMovieGameModeControllerName, syncMovieGame_);

    musicMode_ = std::make_shared<MusicModeController>(services_, music_);
    controllers_.emplace_back(kMusicModeControllerName, musicMode_);
    music_.addModeController(kMusicModeControllerName, musicMode_);

    sceneMode_ = std::make_shared<SceneModeController>(services_, scenes_);
    controllers_.emplace_back(kSceneModeControllerName, sceneMode_);

    colorMode_ = std::make_shared<ColorModeController>(services_, presets_);
    controllers_.emplace_back(kColorModeControllerName, colorMode_);
}

void ModeControllerRegistry::install(EngineServices services) {
    // The registry and its controllers keep the services they were built over; new
    // ones installed later would silently reach nobody.
    if (builtRegistry()) throw std::logic_error("the lighting engine's services are installed after it was built");
    installedServices() = std::move(services);
}

ModeControllerRegistry& ModeControllerRegistry::instance() {
    auto& registry = builtRegistry();
    if (!registry) {
        if (!installedServices()) throw std::logic_error("the lighting engine's services are not installed");
        // If the constructor throws, the slot stays empty and the next call tries again.
        registry = std::make_unique<ModeControllerRegistry>(*installedServices());
    }
    return *registry;
}

ModeController* ModeControllerRegistry::findModeController(const std::string& name) const {
    for (const auto& [key, controller] : controllers_) {
        // The match is exact, and the returned pointer stays owned by the registry.
        if (key == name) return controller.get();
    }
    return nullptr;
}

void ModeControllerRegistry::syncLinkMode() {
    model::ProductManager& products = *services_.products;
    const bool linked = products.selection().isLinkage;
    if (linked == linkedCopy_) return;
    // The new state is recorded before any effect is touched, so a nested call with the same state
    // returns at once.
    linkedCopy_ = linked;
    RunningEffects& effects = *services_.effects;
    if (!linked) {
        if (products.linkedGroup) effects.stopModeEffects(model::kLinkedGroupId);
        for (const auto& [name, controller] : controllers_) {
            switch (controller->kind()) {
                case ModeController::Kind::syncMovieGame:
                case ModeController::Kind::color: effects.stopCurrentEffects(); break;
                case ModeController::Kind::music:
                case ModeController::Kind::scene: controller->resumeEffects(); break;
            }
        }
        return;
    }
    // Every product is stopped, not just the current one, since stopCurrentEffects() would leave
    // the effects of the others running beside the group's.
    for (const auto& product : *products.products) {
        if (product) effects.stopModeEffects(product->getIdentityID());
    }
}

}  // namespace luxa::engine
