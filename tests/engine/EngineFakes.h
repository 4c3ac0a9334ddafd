#pragma once
// Fakes of what the engine reaches outside itself, and a fixture with products,
// stores over a temporary folder and a registry built over the fakes.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "engine/EngineAdapters.h"
#include "engine/EngineServices.h"
#include "engine/controllers/ModeControllerRegistry.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"

namespace luxa::engine::test {

// The frame's colours cut into the sides in order, `lengths` each (fewer where
// the colours run out), with no sampling: what fakes of the colour output build.
model::SideColorSet cutIntoSides(const std::string& identity, const std::vector<model::RgbColor>& flat,
                                 const ZoneCounts& lengths);

// Records every worker call with the time it was made; resumes are recorded when
// asked for (the registry sends them 600 ms later).
class FakeWorkerControl final : public WorkerControl {
public:
    explicit FakeWorkerControl(luxa::test::FakeScheduler& clock) : clock_(clock) {}

    void resumeWorker(const std::string& name) override { log("resume " + name); }
    void pauseWorker(const std::string& name) override { log("pause " + name); }
    void postRawToWorker(const std::string& name, std::vector<int> values) override {
        log("post " + name + " " + std::to_string(values.size()));
        posted[name] = std::move(values);
    }
    void postRawValueToWorker(const std::string& name, int value) override {
        log("post " + name + " value " + std::to_string(value));
        postedValues[name].push_back(value);
    }
    void addWorkerListener(const std::string& workerName, const std::string& listenerName, Listener listener) override {
        listeners[workerName + "/" + listenerName] = std::move(listener);
    }

    // Sends a worker message to the main thread's listeners of that worker.
    void deliver(const std::string& workerName, const device::WorkerPayload& payload) {
        for (auto& [key, listener] : listeners) {
            if (key.rfind(workerName + "/", 0) == 0) listener(payload);
        }
    }
    // The last resume or pause of the worker: "resume", "pause" or "".
    std::string stateOf(const std::string& workerName) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->ends_with(" " + workerName)) return it->substr(0, it->find(' '));
        }
        return "";
    }

    std::vector<std::string> calls;
    std::map<std::string, std::vector<int>> posted;
    std::map<std::string, std::vector<int>> postedValues;  // every value, in order
    std::map<std::string, Listener> listeners;

private:
    void log(std::string text) { calls.push_back(std::move(text)); }
    luxa::test::FakeScheduler& clock_;
};

// Cuts flat lists by the product's (or the linked group's) zone counts, taking
// every colour of a segment in order up to the count, and records every request.
class FakeDeviceOutput final : public DeviceOutput {
public:
    struct Request {
        model::SideColorSet sides;
        double smoothing;
    };
    struct Built {
        std::string identity;
        std::vector<model::RgbColor> flat;
    };

    explicit FakeDeviceOutput(model::ProductManager& products) : products_(products) {}

    model::SideColorSet buildSideColorSet(const std::string& identity, const std::vector<model::RgbColor>& flat, int top,
                                          int leftBottom, int rightBottom, int left, int right) override;
    void sendColorRequest(const model::SideColorSet& sides, double smoothing) override {
        requests.push_back({sides, smoothing});
    }
    std::vector<model::RgbColor> presetToFlatColors(const std::string&, model::ColorPreset& preset) override {
        return preset.topLightList;
    }

    std::vector<Request> requests;
    std::vector<Built> built;

private:
    model::ProductManager& products_;
};

// Keeps real effect objects (never configured, so they never tick) in a real
// effect table and logs every call.
class FakeRunningEffects final : public RunningEffects {
public:
    explicit FakeRunningEffects(Scheduler& scheduler) : scheduler_(scheduler) {}

    // Effects in action, named for the log.
    std::shared_ptr<KeyMouseLightEffect> makeKey(const std::string& name) { return make<KeyMouseLightEffect>(name); }
    std::shared_ptr<MusicLightEffect> makeMusic(const std::string& name) { return make<MusicLightEffect>(name); }
    std::shared_ptr<SceneLightEffect> makeScene(const std::string& name) { return make<SceneLightEffect>(name); }
    // The effect slots of a product, or of the linked group by its identity.
    DeviceEffects& of(const model::ProductModel& product) { return table.slotsOf(product.getIdentityID()); }
    DeviceEffects& of(const std::string& identity) { return table.slotsOf(identity); }

    void stopModeEffects(const std::string& identity) override {
        if (DeviceEffects* slots = table.find(identity)) {
            for (const auto* effect : {&slots->keyEffect, &slots->sceneEffect, &slots->musicEffect}) {
                if (*effect) log(**effect);
            }
        }
        table.stopEffectsOf(identity);
    }
    void stopKeyEffect(const std::string& identity) override {
        if (DeviceEffects* slots = table.find(identity); slots != nullptr && slots->keyEffect) log(*slots->keyEffect);
        table.stopKeyEffectOf(identity);
    }
    bool isKeyEffectRunning(const std::string& identity) const override { return table.keyEffectRuns(identity); }
    void setMusicLevel(const std::string& identity, double level) override {
        if (DeviceEffects* slots = table.find(identity)) {
            if (auto* music = dynamic_cast<MusicLightEffect*>(slots->musicEffect.get())) music->musicLevel = level;
        }
    }
    void stopCurrentEffects() override { calls.push_back("stopCurrentEffects"); }
    void resumeMusicEffects() override { calls.push_back("resumeMusicEffects"); }
    void resumeSceneEffects() override { calls.push_back("resumeSceneEffects"); }
    void applyMusicEntry(const model::MusicModeEntry& entry) override {
        calls.push_back("applyMusicEntry " + entry.name);
    }
    void applySceneEntry(const model::SceneModeEntry& entry) override {
        calls.push_back("applySceneEntry " + entry.name);
    }

    EffectTable table;
    std::vector<std::string> calls;

private:
    template <class E>
    std::shared_ptr<E> make(const std::string& name) {
        auto effect = std::make_shared<E>(scheduler_, nullptr);
        effect->isAction = true;
        names_[effect.get()] = name;
        return effect;
    }
    void log(const BaseEffect& effect) { calls.push_back("stop " + names_[&effect]); }

    Scheduler& scheduler_;
    std::map<const BaseEffect*, std::string> names_;
};

class EngineFixture : public testing::Test {
protected:
    EngineFixture();

    // A connected light bar; its identity is "1-<port>-Bar".
    std::shared_ptr<model::ProductModel> addProduct(const std::string& port, const std::string& modeKey);
    model::LinkedGroup& link();
    void select(const std::shared_ptr<model::ProductModel>& product) { selection.selectedId = product->getIdentityID(); }
    ModeControllerRegistry& registry();

    luxa::test::FakeScheduler clock;
    luxa::test::TempDir dir;
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    model::ConfigStores stores;
    FakeWorkerControl workers{clock};
    FakeDeviceOutput device{products};
    FakeRunningEffects effects{clock};
    EngineServices services;

private:
    std::unique_ptr<ModeControllerRegistry> registry_;
};

}  // namespace luxa::engine::test
