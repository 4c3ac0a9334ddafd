#pragma once
// Workers on real threads: each worker copy runs on a QThread with its own event
// loop and its own QtScheduler; message ports post queued invocations to a
// receiver object that lives on the receiving thread.
//
// Create and destroy it on the main thread, with a QCoreApplication present. Its
// destructor ends every worker thread that still runs and waits for it, so no
// thread outlives the objects its ports point at. Destroy the WorkerRegistry
// first.

#include <memory>
#include <string>
#include <vector>

#include "device/WorkerRegistry.h"

namespace luxa::device {

class QtWorkerRuntime final : public WorkerRuntime {
public:
    QtWorkerRuntime();
    ~QtWorkerRuntime() override;
    QtWorkerRuntime(const QtWorkerRuntime&) = delete;
    QtWorkerRuntime& operator=(const QtWorkerRuntime&) = delete;

    MessagePort makeReceivePort(Deliver deliver) override;
    void startWorkerThread(std::unique_ptr<WorkerThread> worker, MessagePort mainPort) override;

    // Number of worker threads that have not ended yet.
    int runningThreads() const;
    // Blocks until every worker thread has ended or `timeout` has passed (one
    // deadline for all); the names of those still running then, in spawn order.
    std::vector<std::string> waitForThreads(Millis timeout);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace luxa::device
