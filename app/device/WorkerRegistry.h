#pragma once
// The main thread's registry of workers: spawns them, sends them their control and
// data messages, and passes what they send back to listeners registered by name.
//
// Timing: a pause goes out at once; a resume goes out 600 ms after it is asked
// for and, while the worker's port is not known yet, is retried every 10 ms. A
// pause cancels a resume that is still waiting (a quick mode switch must not leave
// a worker running), and a killed worker gets no more messages, so no retry keeps
// running for it.
//
// Threads and ports come from a WorkerRuntime: QtWorkerRuntime for real threads,
// a fake in tests that runs everything on a FakeScheduler.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/WorkerMessage.h"
#include "device/WorkerThread.h"
#include "time/Scheduler.h"

namespace luxa::device {

class WorkerRuntime {
public:
    using Deliver = std::function<void(const WorkerMessage&)>;
    virtual ~WorkerRuntime() = default;
    // A port whose messages are handed to `deliver` on the calling thread's event
    // loop, one at a time and in order.
    virtual MessagePort makeReceivePort(Deliver deliver) = 0;
    // Starts a thread for `worker` (the spawn copy), which there calls runWorker
    // and then hands every message of its own port to handleMessage.
    virtual void startWorkerThread(std::unique_ptr<WorkerThread> worker, MessagePort mainPort) = 0;
};

class WorkerRegistry {
public:
    using Listener = std::function<void(const WorkerPayload& payload)>;

    static constexpr Millis kResumeDelay{600};
    static constexpr Millis kResumeRetry{10};

    WorkerRegistry(Scheduler& mainScheduler, WorkerRuntime& runtime);
    ~WorkerRegistry();
    WorkerRegistry(const WorkerRegistry&) = delete;
    WorkerRegistry& operator=(const WorkerRegistry&) = delete;

    // Registers the main thread's worker object and spawns it. A name that is
    // registered already keeps its worker; `worker` is then dropped. Returns the
    // registered object.
    WorkerThread& registerWorker(std::unique_ptr<WorkerThread> worker);
    WorkerThread* findWorker(const std::string& workerName) const;
    // Whether the worker's handshake has arrived.
    bool hasPort(const std::string& workerName) const;
    // The worker's own port (a copy, usable from any thread); unset while its
    // handshake has not arrived.
    MessagePort portOf(const std::string& workerName) const;

    // Adds a listener for what the worker sends; one of the same name is replaced
    // (it keeps its place in the order).
    void addWorkerListener(const std::string& workerName, const std::string& listenerName, Listener listener);

    // {"mainSend", payload}; dropped when the port is not known yet.
    void postToWorker(const std::string& workerName, WorkerPayload payload);
    // A plain value for a handler the worker added for it; dropped like above.
    void postRawToWorker(const std::string& workerName, WorkerPayload payload);
    void pauseWorker(const std::string& workerName);
    void resumeWorker(const std::string& workerName);
    // {"kill", true} to every worker whose port is known, in registration order.
    // Every worker counts as gone afterwards: nothing more is sent to it.
    void killAllWorkers();

private:
    struct Handle {
        std::unique_ptr<WorkerThread> worker;
        MessagePort port;
        MessagePort mainReceivePort;
        std::vector<std::pair<std::string, Listener>> listeners;
        ScopedTimer resume;
        bool killed = false;
    };

    Handle* find(const std::string& workerName) const;
    void spawnWorker(Handle& handle);
    void onWorkerMessage(Handle& handle, const WorkerMessage& message);
    void sendResumeWhenPortKnown(Handle& handle);

    Scheduler& scheduler_;
    WorkerRuntime& runtime_;
    std::vector<std::unique_ptr<Handle>> handles_;  // registration order
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace luxa::device
