/*
 * Runs each worker in its own QThread with its own scheduler and event loop, and carries messages
 * between threads as queued calls. A port's endpoint posts to an inbox object, and Qt runs the
 * inbox's deliver function on the thread the inbox lives on. Endpoints hold a plain pointer to
 * their inbox and share one open flag, which the destructor clears after joining the threads and
 * before deleting the inboxes.
 */
#include "device/QtWorkerRuntime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>

#include <atomic>
#include <cstdio>

#include "model/ErrorLog.h"
#include "time/QtScheduler.h"

namespace luxa::device {
namespace {

// Receives a port's messages on the thread it lives on.
class PortInbox final : public QObject {
public:
    WorkerRuntime::Deliver deliver;  // touched only on the inbox's own thread
};

class QtPortEndpoint final : public PortEndpoint {
public:
    QtPortEndpoint(PortInbox* inbox, std::shared_ptr<std::atomic<bool>> open)
        : inbox_(inbox), open_(std::move(open)) {}

    void post(WorkerMessage message) override {
        if (!open_->load()) return;  // the runtime is gone
        PortInbox* inbox = inbox_;
        // Queued even when sender and receiver share a thread, so the handler never runs inside
        // post().
        QMetaObject::invokeMethod(
            inbox,
            [inbox, message = std::move(message)] {
                if (inbox->deliver) inbox->deliver(message);
            },
            Qt::QueuedConnection);
    }

private:
    PortInbox* inbox_;
    std::shared_ptr<std::atomic<bool>> open_;
};

class WorkerQThread final : public QThread {
public:
    WorkerQThread(std::unique_ptr<WorkerThread> worker, PortInbox* inbox, MessagePort ownPort, QThread* mainThread)
        : worker_(std::move(worker)), inbox_(inbox), ownPort_(std::move(ownPort)), mainThread_(mainThread) {}

protected:
    void run() override {
        {
            QtScheduler scheduler;
            WorkerThread* worker = worker_.get();
            inbox_->deliver = [worker](const WorkerMessage& message) { worker->handleMessage(message); };
            // Lets the worker end its own thread: exit(0) makes exec() return, and the cleanup
            // below follows.
            WorkerEnvironment environment{&scheduler, [this] { exit(0); }};
            try {
                worker->runWorker(std::move(environment), std::move(ownPort_));
                exec();
            } catch (...) {
                // An exception from runWorker skips the event loop but still reaches the cleanup
                // below.
                model::reportError(std::current_exception(), worker->threadName());
            }
            // The handler holds a plain pointer to the worker, so it must go before the worker
            // does.
            inbox_->deliver = nullptr;
            worker_.reset();  // the copy ends in its own thread, before its scheduler
        }
        // Hand the inbox back so the main thread can delete it; messages still
        // queued for it are dropped there.
        inbox_->moveToThread(mainThread_);
    }

private:
    std::unique_ptr<WorkerThread> worker_;
    PortInbox* inbox_;
    MessagePort ownPort_;
    QThread* mainThread_;
};

}  // namespace

struct QtWorkerRuntime::State {
    // Shared with every endpoint, so a port that outlives the runtime can still read it.
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(true);
    std::vector<std::unique_ptr<PortInbox>> inboxes;
    std::vector<std::unique_ptr<WorkerQThread>> threads;
};

QtWorkerRuntime::QtWorkerRuntime() : state_(std::make_unique<State>()) {}

QtWorkerRuntime::~QtWorkerRuntime() {
    for (auto& thread : state_->threads) {
        thread->quit();
        // Once this returns, run() has handed its inbox back and no longer touches it.
        thread->wait();
    }
    // Only this thread can post now; close the ports before their inboxes go.
    state_->open->store(false);
    state_->threads.clear();
    state_->inboxes.clear();
}

MessagePort QtWorkerRuntime::makeReceivePort(Deliver deliver) {
    auto inbox = std::make_unique<PortInbox>();
    // The inbox lives on the calling thread, so deliver runs there, from that thread's event loop.
    inbox->deliver = std::move(deliver);
    MessagePort port(std::make_shared<QtPortEndpoint>(inbox.get(), state_->open));
    state_->inboxes.push_back(std::move(inbox));
    return port;
}

void QtWorkerRuntime::startWorkerThread(std::unique_ptr<WorkerThread> worker, MessagePort mainPort) {
    (void)mainPort;  // the copy already holds it
    if (!worker) return;
    // Read before the worker is moved into its thread, which leaves this pointer null.
    const QString name = QString::fromStdString(worker->threadName());
    auto inbox = std::make_unique<PortInbox>();
    MessagePort ownPort(std::make_shared<QtPortEndpoint>(inbox.get(), state_->open));
    auto thread = std::make_unique<WorkerQThread>(std::move(worker), inbox.get(), std::move(ownPort),
                                                  QThread::currentThread());
    thread->setObjectName(name);
    // Moved before the start, so messages sent early wait in the new thread's queue; run() sets
    // deliver before exec() hands them out.
    inbox->moveToThread(thread.get());
    thread->start();
    state_->inboxes.push_back(std::move(inbox));
    state_->threads.push_back(std::move(thread));
}

std::vector<std::string> QtWorkerRuntime::waitForThreads(Millis timeout) {
    // One deadline covers all the threads: with 300 ms, a first thread that takes 200 leaves 100
    // for the rest.
    const QDeadlineTimer deadline(timeout.count());
    std::vector<std::string> running;
    for (const auto& thread : state_->threads) {
        if (!thread->wait(deadline)) running.push_back(thread->objectName().toStdString());
    }
    return running;
}

int QtWorkerRuntime::runningThreads() const {
    int running = 0;
    // Finished threads stay in the list until the destructor, so they are left out of the count
    // here.
    for (const auto& thread : state_->threads) running += thread->isFinished() ? 0 : 1;
    return running;
}

}  // namespace luxa::device
