#pragma once
// The main thread's end of the engine: the worker registry, the colour output
// that posts to the device thread, and the adapters the lighting engine's
// controllers reach the two through.
//
// It is built over the main thread's scheduler and a worker runtime (real threads
// in the program, a recording fake in tests) and over this thread's product
// manager. Nothing here starts anything: the start sequence does.

#include <memory>

#include "device/RegistryDeviceThreadClient.h"
#include "device/WorkerRegistry.h"
#include "device/colour/ColorOutput.h"
#include "engine/EngineAdapters.h"
#include "engine/EngineServices.h"
#include "engine/effects/BaseEffect.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "time/Scheduler.h"

namespace luxa::shell {

class AppEngine {
public:
    // All three must outlive the engine.
    AppEngine(Scheduler& mainScheduler, device::WorkerRuntime& runtime, model::ProductManager& products);
    AppEngine(const AppEngine&) = delete;
    AppEngine& operator=(const AppEngine&) = delete;

    Scheduler& scheduler() { return scheduler_; }
    device::WorkerRegistry& workers() { return workers_; }
    device::ColorOutput& colorOutput() { return colorOutput_; }
    model::ProductManager& products() { return products_; }
    device::DeviceThreadClient& deviceThread() { return deviceThread_; }

    // The services of the lighting engine over this engine and `stores`.
    engine::EngineServices engineServices(model::ConfigStores& stores);
    // What the timed effects run on: this thread's scheduler and the colour output.
    const engine::EffectServices& effectServices() const { return effectServices_; }
    // Key results reaching `game` start the key effects of the products in game
    // mode; without this a key press would light nothing.
    void connectKeyEffects(engine::GameController& game);

private:
    Scheduler& scheduler_;
    model::ProductManager& products_;
    device::WorkerRegistry workers_;
    device::RegistryDeviceThreadClient deviceThread_;
    device::ColorOutput colorOutput_;
    engine::RegistryWorkerControl workerControl_;
    engine::ColourDeviceOutput deviceOutput_;
    std::shared_ptr<engine::DeviceEffectOutput> effectOutput_;
    engine::EffectServices effectServices_;
    engine::EffectsBridge effects_;
};

}  // namespace luxa::shell
