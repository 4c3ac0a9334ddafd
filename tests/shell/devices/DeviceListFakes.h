/*
 * Records what leaves the controller so that a test can compare it with the report that went in. A
 * test builds a product list, wraps it with report() and passes it to the controller; commands,
 * stopped effects, host calls and dialogs then land in plain vectors in the order they arrive.
 * Dialogs open only when the fake clock moves, so settle() belongs between a report and a look at
 * the open dialogs. Calls with an empty body leave no trace.
 */
#pragma once
// A device list controller over fakes: a recording device thread, worker control,
// running effects, prompt host and dialog host, with the stores in a temp folder.

#include <memory>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "device/colour/ColorOutput.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "shell/devices/SerialPortListController.h"
#include "shell/dialogs/DialogService.h"

namespace luxa::test {

struct RecordingDeviceThread final : device::DeviceThreadClient {
    void sendToDeviceThread(device::MainSendPayload payload) override { sent.push_back(std::move(payload)); }
    std::vector<device::MainSendPayload> sent;
};

struct FakeWorkerControl final : engine::WorkerControl {
    void resumeWorker(const std::string&) override {}
    void pauseWorker(const std::string&) override {}
    void postRawToWorker(const std::string&, std::vector<int>) override {}
    void postRawValueToWorker(const std::string&, int) override {}
    void addWorkerListener(const std::string& workerName, const std::string& listenerName, Listener listener) override {
        // The listener is stored and not called, so a test plays the worker by invoking the entry
        // with a payload of its own.
        listeners.push_back({workerName, listenerName, std::move(listener)});
    }
    struct Entry {
        std::string worker;
        std::string name;
        Listener listener;
    };
    std::vector<Entry> listeners;
};

struct RecordingEffects final : engine::RunningEffects {
    void stopModeEffects(const std::string& identity) override { stopped.push_back(identity); }
    void stopKeyEffect(const std::string&) override {}
    bool isKeyEffectRunning(const std::string&) const override { return false; }
    void setMusicLevel(const std::string&, double) override {}
    void stopCurrentEffects() override {}
    void resumeMusicEffects() override {}
    void resumeSceneEffects() override {}
    void applyMusicEntry(const model::MusicModeEntry&) override {}
    void applySceneEntry(const model::SceneModeEntry&) override {}
    std::vector<std::string> stopped;
};

struct FakePromptHost final : shell::SubdevicePromptHost {
    bool hasBuildContext() const override { return built; }
    bool isHomePageShown() const override { return homeShown; }
    void enterLinkModeHome() override { calls.push_back("enterLinkModeHome"); }
    void showHomePageAgain() override { calls.push_back("showHomePageAgain"); }
    void preferSpecialTabOnce() override { calls.push_back("preferSpecialTabOnce"); }
    // By default the main page is built but the home page is not showing; a test that needs
    // another state sets these before it feeds the report.
    bool built = true;
    bool homeShown = false;
    std::vector<std::string> calls;
};

struct RecordingDialogHost final : shell::DialogHost {
    void showDialog(Key key, const shell::DialogModel& model) override {
        shown.emplace_back(key, model);
        // The list holds only dialogs still open, while this counter never goes down, so a prompt
        // replaced by an identical one is still seen as 1 going to 2.
        ++opens;
    }
    void removeDialog(Key key) override {
        // Erases by key, and a key that is not in the list changes nothing.
        std::erase_if(shown, [key](const auto& entry) { return entry.first == key; });
    }
    std::vector<std::pair<Key, shell::DialogModel>> shown;
    int opens = 0;
};

// A light bar, manager or other product as the device thread reports it.
std::shared_ptr<model::ProductModel> reportedProduct(int type, const std::string& port);
std::shared_ptr<model::ProductWirelessManagerModel> reportedManager(const std::string& port);
// A found sub-device of `manager` with that index and area.
void addFoundSubdevice(model::ProductWirelessManagerModel& manager, int deviceIndex, int areaIndex);
void addBoundSubdevice(model::ProductWirelessManagerModel& manager, int deviceIndex);
// A deep copy, as the next report carries it.
model::ProductList nextReport(const model::ProductList& list);

// Members are built from top to bottom and destroyed in reverse. The stores need the folder, the
// product manager needs the selection, and the dialog service needs the scheduler and its host, so
// those are declared first. The controller stays last so that it is destroyed before the fakes it
// points at.
struct DeviceListHarness {
    DeviceListHarness();
    // The destructor body runs before any member is destroyed, so the flush happens while the temp
    // folder object is still alive.
    ~DeviceListHarness() { stores.flush(); }

    // The status shares its product objects with the caller's list, so a later change to a product
    // shows in the report too; pass the list through nextReport() to get separate objects.
    device::DeviceFindStatus report(model::ProductList list, std::string status = "", int state = 0) const {
        return device::DeviceFindStatus{std::move(status), std::move(list), state};
    }
    // The dialog service opens after its delay.
    void settle() { scheduler.advance(Millis(200)); }
    std::vector<std::string> dialogTitles() const;

    TempDir dir;
    model::ConfigStores stores;
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    RecordingDeviceThread deviceThread;
    FakeWorkerControl workers;
    RecordingEffects effects;
    FakeScheduler scheduler;
    RecordingDialogHost dialogHost;
    shell::DialogService dialogs{scheduler, dialogHost};
    FakePromptHost host;
    int syncLinkCalls = 0;
    std::unique_ptr<shell::SerialPortListController> controller;
};

}  // namespace luxa::test
