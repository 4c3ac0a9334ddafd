#pragma once
// What the lighting engine's controllers and router reach outside the engine: the
// workers, the device side and the running effects. Each is a small interface so
// the engine is tested on a FakeScheduler with fakes, and the program wires the
// real worker registry, colour output and effects behind them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/WorkerMessage.h"
#include "device/WorkerNames.h"
#include "model/ColorPreset.h"
#include "model/ModeEntry.h"
#include "model/SideColorSet.h"

namespace luxa::model {
class ProductManager;
class PreferencesService;
class ConfigStores;
}  // namespace luxa::model

namespace luxa::engine {

// The worker names, as the engine refers to them.
using device::kAudioWorkerName;
using device::kDeviceCommunicateThread;
using device::kKeyWorkerName;
using device::kListenExeRunningThread;
using device::kScreenWorkerName;

// Pause, resume and data for the worker threads, and listeners for what they send.
class WorkerControl {
public:
    using Listener = std::function<void(const device::WorkerPayload& payload)>;
    virtual ~WorkerControl() = default;
    // {"pause", false} 600 ms from now (once the worker's port is known).
    virtual void resumeWorker(const std::string& workerName) = 0;
    // {"pause", true} at once.
    virtual void pauseWorker(const std::string& workerName) = 0;
    // A plain list of ints for a handler of the worker (the screen worker's areas).
    virtual void postRawToWorker(const std::string& workerName, std::vector<int> values) = 0;
    // A plain int for a handler of the worker (the screen worker's layouts in use).
    virtual void postRawValueToWorker(const std::string& workerName, int value) = 0;
    virtual void addWorkerListener(const std::string& workerName, const std::string& listenerName,
                                   Listener listener) = 0;
};

// The main-side colour output: cutting flat colour lists by a product's zones and
// queueing colour requests for the device thread.
class DeviceOutput {
public:
    virtual ~DeviceOutput() = default;
    // A flat list (rightBottom, right, top, left, leftBottom with the given
    // lengths), each segment sampled to the zone count of that side for `identity`.
    virtual model::SideColorSet buildSideColorSet(const std::string& identity, const std::vector<model::RgbColor>& flat,
                                                  int top, int leftBottom, int rightBottom, int left, int right) = 0;
    // A colour request with its defaults, these sides and this smoothing factor,
    // posted to the device thread.
    virtual void sendColorRequest(const model::SideColorSet& sides, double smoothing) = 0;
    // The preset as a flat colour list for the device.
    virtual std::vector<model::RgbColor> presetToFlatColors(const std::string& identity, model::ColorPreset& preset) = 0;
};

// The running timed effects (key, music and scene effects), by the identity of
// the product they light ("999999-linkName" for the linked group).
class RunningEffects {
public:
    virtual ~RunningEffects() = default;
    // Stops the key, scene and music effect of the identity, each where set.
    virtual void stopModeEffects(const std::string& identity) = 0;
    virtual void stopKeyEffect(const std::string& identity) = 0;
    // The identity's key effect is running and has not finished.
    virtual bool isKeyEffectRunning(const std::string& identity) const = 0;
    // The last raw audio level for the identity's music effect, where set.
    virtual void setMusicLevel(const std::string& identity, double level) = 0;
    // Stops the effects of the linked group and of the current product.
    virtual void stopCurrentEffects() = 0;
    // Restart the music or scene effects of the products whose own mode asks for them.
    virtual void resumeMusicEffects() = 0;
    virtual void resumeSceneEffects() = 0;
    // Configures the music (scene) effect of the selection from the entry and
    // starts it: the linked group's while linked, else the current product's.
    virtual void applyMusicEntry(const model::MusicModeEntry& entry) = 0;
    virtual void applySceneEntry(const model::SceneModeEntry& entry) = 0;
};

// Everything the engine's main-thread objects are built over.
struct EngineServices {
    model::ProductManager* products = nullptr;
    model::PreferencesService* preferences = nullptr;
    model::ConfigStores* stores = nullptr;
    WorkerControl* workers = nullptr;
    DeviceOutput* device = nullptr;
    RunningEffects* effects = nullptr;
    // The areas of all four layouts for the screen as it is now (512 ints).
    std::function<std::vector<int>()> captureAreas;
};

}  // namespace luxa::engine
