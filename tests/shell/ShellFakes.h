#pragma once
// Fakes for the shell's start and exit sequences: workers that live on the test's
// FakeScheduler, a window control service that records what it is asked, and a
// way to run a test on a thread of its own (the lighting engine's registry is a
// thread-local made once per thread).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "desktop/DesktopServices.h"
#include "device/WorkerRegistry.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "shell/AppEngine.h"
#include "shell/StartSequence.h"
#include "shell/WindowController.h"

namespace luxa::shell::test {

using luxa::test::FakeScheduler;

// No threads: a spawned worker answers with its port at once (delivered on the
// clock, like a queued message), and every message sent to a worker is recorded
// with the time it was sent, as "<ms> <worker> <message>". The copies of the
// workers named in `running` also run, on the clock, and get those messages.
class RecordingRuntime final : public device::WorkerRuntime {
public:
    explicit RecordingRuntime(FakeScheduler& clock) : clock_(clock) {}

    device::MessagePort makeReceivePort(Deliver deliver) override;
    void startWorkerThread(std::unique_ptr<device::WorkerThread> worker, device::MessagePort mainPort) override;

    // Sends `payload` from the worker's copy to the main thread's listeners.
    void sendFromWorker(const std::string& workerName, device::WorkerPayload payload);

    std::vector<std::string> spawned;  // "<name> paused|running", in spawn order
    std::vector<std::string> received;
    std::vector<std::string> running;  // set before the spawn

private:
    FakeScheduler& clock_;
    std::map<std::string, std::unique_ptr<device::WorkerThread>> copies_;
};

// "pause=false", "kill=true", "mainSend request '<device id>'[ allOff]", ...
std::string describe(const device::WorkerMessage& message);

class FakeWindowControl final : public desktop::WindowControlService {
public:
    explicit FakeWindowControl(FakeScheduler& clock) : clock_(clock) {}

    // What the host does with the close button: the listener while close is
    // prevented, else the window goes at once.
    void userClicksClose();

    bool preventClose = false;
    std::vector<long> destroyedAt;  // ms on the clock
    std::vector<long> hiddenAt;

    void setOptions(const desktop::WindowOptions&) override {}
    void show() override {}
    void hide() override { hiddenAt.push_back(clock_.elapsed().count()); }
    void focus() override {}
    void minimize() override {}
    void restore() override {}
    bool isVisible() const override { return destroyedAt.empty(); }
    bool isMinimized() const override { return false; }
    desktop::Rect bounds() const override { return {}; }
    void setBounds(const desktop::Rect&) override {}
    void startDragging() override {}
    void close() override { userClicksClose(); }
    void setPreventClose(bool prevent) override { preventClose = prevent; }
    void setCloseListener(std::function<void()> listener) override { closeListener_ = std::move(listener); }
    void destroy() override { destroyedAt.push_back(clock_.elapsed().count()); }

private:
    FakeScheduler& clock_;
    std::function<void()> closeListener_;
};

// The main thread's parts over the fakes, with the stores in a fresh folder
// ("user" two levels below a folder that does not exist yet).
struct ShellHarness {
    ShellHarness();
    ~ShellHarness();

    // The program's start: close requests go to the exit sequence, then startApp.
    void start();
    std::filesystem::path userFolder() const { return stores.folders().userFolder; }
    // Messages sent to workers since the last call.
    std::vector<std::string> takeReceived();

    luxa::test::TempDir dir;
    FakeScheduler clock;
    RecordingRuntime runtime{clock};
    FakeWindowControl windowControl{clock};
    model::ConfigStores stores;
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    AppEngine engine{clock, runtime, products};
    engine::EngineWorkerFactories workerFactories;  // what start() spawns
    std::vector<long> joinedAt;
    WindowController window;
    std::vector<long> rootViewAt;
};

// Runs `body` on a new thread and waits for it.
void onFreshThread(const std::function<void()>& body);

}  // namespace luxa::shell::test
