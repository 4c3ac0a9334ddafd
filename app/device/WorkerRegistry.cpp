/*
 * Keeps the main thread's side of the workers: one handle per thread name, holding the worker
 * object, its port, its listeners and a waiting resume. Registering a worker starts a thread with
 * a copy of it; the copy answers with its own port, and from then on messages go out through that
 * port while other payloads coming back go to the handle's listeners. Until the port arrives
 * payloads are dropped, but a resume waits for it and a kill is remembered. Once set, the killed
 * flag is not cleared again.
 */
#include "device/WorkerRegistry.h"

#include <cstdio>
#include <exception>

#include "model/ErrorLog.h"

namespace luxa::device {

WorkerRegistry::WorkerRegistry(Scheduler& mainScheduler, WorkerRuntime& runtime)
    : scheduler_(mainScheduler), runtime_(runtime) {}

WorkerRegistry::~WorkerRegistry() = default;

WorkerRegistry::Handle* WorkerRegistry::find(const std::string& workerName) const {
    for (const auto& handle : handles_) {
        if (handle->worker->threadName() == workerName) return handle.get();
    }
    return nullptr;
}

WorkerThread& WorkerRegistry::registerWorker(std::unique_ptr<WorkerThread> worker) {
    if (Handle* existing = find(worker->threadName())) return *existing->worker;
    // Handles are held by pointer so that their addresses stay put while the vector grows; the
    // receive port and the resume timers keep a raw Handle pointer.
    auto handle = std::make_unique<Handle>();
    handle->worker = std::move(worker);
    Handle& stored = *handle;
    handles_.push_back(std::move(handle));
    spawnWorker(stored);
    return *stored.worker;
}

void WorkerRegistry::spawnWorker(Handle& handle) {
    // Messages that arrive after the registry is gone are dropped.
    std::weak_ptr<int> alive = alive_;
    // Made before markSpawned, which stores it in the worker: the copy sends its handshake through
    // this port.
    handle.mainReceivePort = runtime_.makeReceivePort([this, alive, h = &handle](const WorkerMessage& message) {
        if (alive.lock()) onWorkerMessage(*h, message);
    });
    // A worker object that was already marked as spawned is registered but gets no second thread.
    if (!handle.worker->markSpawned(handle.mainReceivePort)) return;
    // The copy is taken now, so it sees itself started and knows its main port.
    runtime_.startWorkerThread(handle.worker->clone(), handle.mainReceivePort);
}

void WorkerRegistry::onWorkerMessage(Handle& handle, const WorkerMessage& message) {
    // A MessagePort payload is taken as the worker's own port, whatever the message's kind or
    // name, and is not passed to listeners; a later one replaces it.
    if (const auto* port = std::get_if<MessagePort>(&message.payload)) {
        handle.port = *port;
        // Killed before its handshake arrived: it ends now rather than run on.
        if (handle.killed) handle.port.send(WorkerMessage::control(kKillMessage, true));
        return;
    }
    // Copy: a listener may add or replace listeners.
    const auto listeners = handle.listeners;
    for (const auto& [name, listener] : listeners) {
        // Caught per listener, so one that throws does not keep the payload from those after it.
        try {
            listener(message.payload);
        } catch (...) {
            model::reportError(std::current_exception(), "listener " + name);
        }
    }
}

// Gives the main thread's object, not the copy that runs: pause and kill messages do not show in
// its isPause() or started().
WorkerThread* WorkerRegistry::findWorker(const std::string& workerName) const {
    Handle* handle = find(workerName);
    return handle != nullptr ? handle->worker.get() : nullptr;
}

bool WorkerRegistry::hasPort(const std::string& workerName) const {
    Handle* handle = find(workerName);
    return handle != nullptr && handle->port.isSet();
}

MessagePort WorkerRegistry::portOf(const std::string& workerName) const {
    Handle* handle = find(workerName);
    return handle != nullptr ? handle->port : MessagePort{};
}

// The worker has to be registered first, since a listener for an unknown name is dropped without a
// report.
void WorkerRegistry::addWorkerListener(const std::string& workerName, const std::string& listenerName,
                                       Listener listener) {
    Handle* handle = find(workerName);
    if (handle == nullptr) return;
    for (auto& entry : handle->listeners) {
        if (entry.first == listenerName) {
            entry.second = std::move(listener);
            return;
        }
    }
    handle->listeners.emplace_back(listenerName, std::move(listener));
}

void WorkerRegistry::postToWorker(const std::string& workerName, WorkerPayload payload) {
    Handle* handle = find(workerName);
    if (handle == nullptr || handle->killed) return;
    handle->port.send(WorkerMessage::data(std::move(payload)));
}

void WorkerRegistry::postRawToWorker(const std::string& workerName, WorkerPayload payload) {
    Handle* handle = find(workerName);
    if (handle == nullptr || handle->killed) return;
    handle->port.send(WorkerMessage::raw(std::move(payload)));
}

// Without a port the pause is not sent, which loses nothing: a worker starts out paused.
void WorkerRegistry::pauseWorker(const std::string& workerName) {
    Handle* handle = find(workerName);
    if (handle == nullptr || handle->killed) return;
    handle->resume.reset();  // a resume still waiting would undo this pause
    handle->port.send(WorkerMessage::control(kPauseMessage, true));
}

// With the port known, a resume asked for at 0 ms goes out at 600 ms. If the handshake comes only
// at 604 ms, one of the 10 ms retries sends it soon after.
void WorkerRegistry::resumeWorker(const std::string& workerName) {
    Handle* handle = find(workerName);
    if (handle == nullptr || handle->killed) return;
    // One resume waits at a time; a newer request starts the delay anew.
    handle->resume = ScopedTimer(scheduler_, scheduler_.after(kResumeDelay, [this, handle] {
        if (handle->port.isSet()) {
            handle->resume.reset();
            handle->port.send(WorkerMessage::control(kPauseMessage, false));
            return;
        }
        // The retry takes the same slot as the delay, so a pause, a kill or a newer resume cancels
        // it as well.
        handle->resume = ScopedTimer(scheduler_, scheduler_.every(kResumeRetry, [this, handle] {
            if (!handle->port.isSet()) return;
            handle->resume.reset();
            handle->port.send(WorkerMessage::control(kPauseMessage, false));
        }));
    }));
}

void WorkerRegistry::killAllWorkers() {
    for (const auto& handle : handles_) {
        handle->resume.reset();
        if (handle->killed) continue;
        // Set even when the port is unset and the send does nothing: onWorkerMessage then sends
        // the kill once the handshake arrives. A second call skips this worker.
        handle->killed = true;
        handle->port.send(WorkerMessage::control(kKillMessage, true));
    }
}

}  // namespace luxa::device
