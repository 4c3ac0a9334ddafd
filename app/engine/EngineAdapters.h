#pragma once
// The engine's outside interfaces over the program's real parts: the worker
// registry, the main-side colour output and the timed effects.

#include "device/WorkerRegistry.h"
#include "device/colour/ColorOutput.h"
#include "engine/EngineServices.h"
#include "engine/effects/BaseEffect.h"
#include "engine/effects/EffectControl.h"
#include "model/ProductManager.h"

namespace luxa::engine {

class GameController;

class RegistryWorkerControl final : public WorkerControl {
public:
    explicit RegistryWorkerControl(device::WorkerRegistry& registry) : registry_(registry) {}

    void resumeWorker(const std::string& workerName) override { registry_.resumeWorker(workerName); }
    void pauseWorker(const std::string& workerName) override { registry_.pauseWorker(workerName); }
    void postRawToWorker(const std::string& workerName, std::vector<int> values) override {
        registry_.postRawToWorker(workerName, std::move(values));
    }
    void addWorkerListener(const std::string& workerName, const std::string& listenerName, Listener listener) override {
        registry_.addWorkerListener(workerName, listenerName, std::move(listener));
    }

private:
    device::WorkerRegistry& registry_;
};

class ColourDeviceOutput final : public DeviceOutput {
public:
    explicit ColourDeviceOutput(device::ColorOutput& output) : output_(output) {}

    model::SideColorSet buildSideColorSet(const std::string& identity, const std::vector<model::RgbColor>& flat, int top,
                                          int leftBottom, int rightBottom, int left, int right) override;
    void sendColorRequest(const model::SideColorSet& sides, double smoothing) override;
    std::vector<model::RgbColor> presetToFlatColors(const std::string& identity, model::ColorPreset& preset) override;

private:
    device::ColorOutput& output_;
};

class EffectsBridge final : public RunningEffects {
public:
    explicit EffectsBridge(model::ProductManager& products) : products_(products) {}

    // A key effect runs while it is in action and not finished; any other effect
    // while it is in action.
    static bool effectRuns(const BaseEffect& effect);

    void stop(BaseEffect& effect) override { effect.stop(); }
    bool isRunning(const BaseEffect& effect) const override { return effectRuns(effect); }
    void setMusicLevel(BaseEffect& effect, double level) override;
    void stopCurrentEffects() override { engine::stopCurrentEffects(products_); }
    void resumeMusicEffects() override { engine::resumeMusicEffects(products_); }
    void resumeSceneEffects() override { engine::resumeSceneEffects(products_); }

private:
    model::ProductManager& products_;
};

// Lets key results start key effects: the frames go through the game source's
// fan-out to the router. `services` must outlive the game source.
void connectKeyEffects(GameController& game, model::ProductManager& products, const EffectServices& services);

}  // namespace luxa::engine
