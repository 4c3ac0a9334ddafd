#pragma once
// The engine's outside interfaces over the program's real parts: the worker
// registry, the main-side colour output and the timed effects.

#include "device/WorkerRegistry.h"
#include "device/colour/ColorOutput.h"
#include "engine/EngineServices.h"
#include "engine/effects/BaseEffect.h"
#include "engine/effects/EffectControl.h"
#include "engine/effects/EffectTable.h"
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
    void postRawValueToWorker(const std::string& workerName, int value) override {
        registry_.postRawToWorker(workerName, value);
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

// The running effects of the main thread: the effect table and the operations
// over it.
class EffectsBridge final : public RunningEffects {
public:
    explicit EffectsBridge(model::ProductManager& products) : products_(products) {}

    EffectTable& table() { return table_; }
    // Where applied music and scene effects tick and send their frames; until
    // set, applying an entry does nothing.
    void setEffectServices(EffectServices services) { services_ = std::move(services); }

    void stopModeEffects(const std::string& identity) override { table_.stopEffectsOf(identity); }
    void stopKeyEffect(const std::string& identity) override { table_.stopKeyEffectOf(identity); }
    bool isKeyEffectRunning(const std::string& identity) const override { return table_.keyEffectRuns(identity); }
    void setMusicLevel(const std::string& identity, double level) override;
    void stopCurrentEffects() override { engine::stopCurrentEffects(products_, table_); }
    void resumeMusicEffects() override { engine::resumeMusicEffects(products_, table_); }
    void resumeSceneEffects() override { engine::resumeSceneEffects(products_, table_); }
    void applyMusicEntry(const model::MusicModeEntry& entry) override;
    void applySceneEntry(const model::SceneModeEntry& entry) override;

private:
    model::ProductManager& products_;
    EffectTable table_;
    EffectServices services_;
};

// Lets key results start key effects: the frames go through the game source's
// fan-out to the router. `effects` and `services` must outlive the game source.
void connectKeyEffects(GameController& game, model::ProductManager& products, EffectTable& effects,
                       const EffectServices& services);

}  // namespace luxa::engine
