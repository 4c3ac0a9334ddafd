/*
 * Runs worker messaging and window closing on a clock the test advances by hand; the runtime
 * itself starts no thread. Messages to the main thread wait on the clock in a ClockEndpoint.
 * Messages to a worker pass a RecordingEndpoint, which logs them at sending time and forwards them
 * only if the worker was named in running before its spawn. The harness joins these pieces to the
 * engine, window and stores, and onFreshThread gives a test its own thread-local state.
 */
#include "ShellFakes.h"

#include <algorithm>
#include <thread>
#include <variant>

namespace luxa::shell::test {
namespace {

class ClockEndpoint final : public device::PortEndpoint {
public:
    ClockEndpoint(FakeScheduler& clock, device::WorkerRuntime::Deliver deliver)
        : clock_(clock), deliver_(std::move(deliver)) {}
    void post(device::WorkerMessage message) override {
        // Queued even at zero delay, so the receiver runs from a clock advance and not inside the
        // sender's call. The closure holds its own deliver and message and does not need this
        // endpoint to live on.
        clock_.after(Millis(0), [deliver = deliver_, message = std::move(message)] { deliver(message); });
    }

private:
    FakeScheduler& clock_;
    device::WorkerRuntime::Deliver deliver_;
};

class RecordingEndpoint final : public device::PortEndpoint {
public:
    // `copy`: the running worker that also gets the messages, or null.
    RecordingEndpoint(FakeScheduler& clock, std::string worker, std::vector<std::string>& log,
                      device::WorkerThread* copy)
        : clock_(clock), worker_(std::move(worker)), log_(log), copy_(copy) {}
    void post(device::WorkerMessage message) override {
        log_.push_back(std::to_string(clock_.elapsed().count()) + " " + worker_ + " " + describe(message));
        if (copy_ == nullptr) return;
        // Captures a bare pointer: copies_ owns the worker and must keep it until the clock has
        // run this.
        clock_.after(Millis(0), [copy = copy_, message = std::move(message)] { copy->handleMessage(message); });
    }

private:
    FakeScheduler& clock_;
    std::string worker_;
    std::vector<std::string>& log_;
    device::WorkerThread* copy_;
};

}  // namespace

device::MessagePort RecordingRuntime::makeReceivePort(Deliver deliver) {
    return device::MessagePort(std::make_shared<ClockEndpoint>(clock_, std::move(deliver)));
}

void RecordingRuntime::startWorkerThread(std::unique_ptr<device::WorkerThread> worker, device::MessagePort mainPort) {
    const std::string name = worker->threadName();
    spawned.push_back(name + (worker->isPause() ? " paused" : " running"));
    const bool runs = std::find(running.begin(), running.end(), name) != running.end();
    // The pointer is taken before worker is moved into copies_ below; the move leaves the object
    // at the same address.
    device::MessagePort ownPort(std::make_shared<RecordingEndpoint>(clock_, name, received, runs ? worker.get() : nullptr));
    if (runs) {
        // The copy's first message, its port, goes to the main thread like the one below.
        worker->runWorker(device::WorkerEnvironment{&clock_, {}}, ownPort);
    } else {
        mainPort.send(device::WorkerMessage::raw(ownPort));
    }
    copies_[name] = std::move(worker);
}

void RecordingRuntime::sendFromWorker(const std::string& workerName, device::WorkerPayload payload) {
    // Throws std::out_of_range for a name that was never spawned.
    copies_.at(workerName)->sendToMain(std::move(payload));
}

std::string describe(const device::WorkerMessage& message) {
    if (message.kind == device::MessageKind::control) {
        const bool* value = std::get_if<bool>(&message.payload);
        // A control message whose payload is not a bool prints as "name=?".
        return message.name + "=" + (value == nullptr ? "?" : *value ? "true" : "false");
    }
    std::string text = message.kind == device::MessageKind::data ? message.name : "raw";
    if (const auto* request = std::get_if<device::ColorSendRequest>(&message.payload)) {
        text += " request '" + request->deviceId() + "'" + (request->selection.allOff ? " allOff" : "");
    } else {
        text += " payload#" + std::to_string(message.payload.index());
    }
    return text;
}

void FakeWindowControl::userClicksClose() {
    if (preventClose && closeListener_) {
        closeListener_();
    } else {
        destroy();
    }
}

ShellHarness::ShellHarness()
    : stores(model::ConfigFolders{dir / "home" / "me" / "user", dir / "assets" / "config"}),
      window(engine, stores, &windowControl, [this] { joinedAt.push_back(clock.elapsed().count()); }) {}

// The flush runs before any member is destroyed, so the temporary folder still exists for the
// writes.
ShellHarness::~ShellHarness() { stores.flush(); }

void ShellHarness::start() {
    window.takeOverCloseRequests();
    startApp(StartParts{engine, window, stores, [this] { rootViewAt.push_back(clock.elapsed().count()); }, {},
                        workerFactories});
}

std::vector<std::string> ShellHarness::takeReceived() {
    std::vector<std::string> taken;
    taken.swap(runtime.received);
    return taken;
}

void onFreshThread(const std::function<void()>& body) {
    // An exception leaving body would end the process, and a failed ASSERT inside it returns from
    // body alone.
    std::thread thread(body);
    thread.join();
}

}  // namespace luxa::shell::test
