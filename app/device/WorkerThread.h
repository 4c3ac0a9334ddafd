#pragma once
// The base of every worker: a piece of slow or blocking work that runs on a thread
// of its own with its own event loop and timers.
//
// One object per worker class lives on the main thread. When the worker is
// spawned, that object is copied (clone()) and the copy runs in the new thread;
// from then on the two share nothing and talk only through message ports. The
// copy is touched only by its own thread, so no locks are needed.
//
// A subclass's constructor is where it prepares itself before the spawn: it sets
// its interval and adds its own handlers after the three standard ones ("kill",
// "pause", "mainSend"). Handlers take the worker they run on as an argument, so a
// copied handler acts on the copy.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/PhasedTimer.h"
#include "device/WorkerMessage.h"
#include "time/Scheduler.h"

namespace luxa::device {

// What the worker's thread gives the copy running on it.
struct WorkerEnvironment {
    Scheduler* scheduler = nullptr;
    // Ends the thread: nothing still queued in it (messages, timers) runs afterwards.
    std::function<void()> endThread;
};

class WorkerThread {
public:
    using Handler = std::function<void(WorkerThread& self, const WorkerMessage& message)>;

    static constexpr int kDefaultIntervalMs = 60;

    explicit WorkerThread(std::string threadName);
    virtual ~WorkerThread() = default;

    // The copy that runs in the worker thread (a subclass returns a copy of itself).
    virtual std::unique_ptr<WorkerThread> clone() const = 0;

    const std::string& threadName() const { return threadName_; }
    int intervalMs() const { return intervalMs_; }
    bool started() const { return started_; }
    bool isPause() const { return isPause_; }
    const MessagePort& mainPort() const { return mainPort_; }
    std::vector<std::string> handlerNames() const;

    // Main thread, at the spawn: started := true and the main port is stored. False
    // (and nothing changes) when the worker was spawned before.
    bool markSpawned(MessagePort mainPort);

    // Worker thread, once: sends `ownPort` to the main thread (always the first
    // message) and starts the task. The caller then delivers every message that
    // arrives on `ownPort` to handleMessage.
    void runWorker(WorkerEnvironment environment, MessagePort ownPort);

    // Worker thread: offers the message to every handler, in the order they were
    // added. Does nothing once the worker was killed. A handler's exception is
    // reported and does not stop the others.
    void handleMessage(const WorkerMessage& message);

    // Worker thread: sends a value to the main thread's listeners of this worker.
    void sendToMain(WorkerPayload payload) const;

protected:
    WorkerThread(const WorkerThread&) = default;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void setIntervalMs(int ms) { intervalMs_ = ms; }
    void addHandler(std::string name, Handler handler);

    // The worker thread's scheduler; valid from runWorker on.
    Scheduler& scheduler() const { return *environment_.scheduler; }

    // Starts the periodic task: onTick every intervalMs until the worker is killed.
    // The timer runs only while tickHasWork() says a tick would do something; it
    // keeps its beat while stopped (PhasedTimer), so the ticks that do run come at
    // the times they always would.
    virtual void startTask();
    virtual void onTick() {}
    // False when a tick would provably do nothing. The base: not while paused.
    virtual bool tickHasWork() const { return !isPause_; }
    // How many of the next beats a tick would provably do nothing but count
    // (decided by the tick just run); the timer sleeps through them, keeping its
    // beat. Asked after every tick; 0 again once something changed.
    virtual int quietBeats() const { return 0; }
    // During onTick: the beats slept through since the tick before.
    long skippedBeats() const { return skippedBeats_; }
    // Stops or resumes the task timer after tickHasWork() may have changed; the
    // base calls it after pause, resume, a "mainSend" payload and every tick.
    void updateTaskTimer(bool afterTick = false);
    virtual void onStop() {}
    virtual void onPause() {}
    virtual void onResume() {}
    // A "mainSend" payload that arrived while the worker runs (not paused).
    virtual void onMainData(const WorkerPayload& payload) { (void)payload; }
    // What the "kill" message does: onStop, then the thread ends.
    void killSelf();

private:
    void setPaused(bool value);
    void dispatchMainData(const WorkerPayload& payload);

    std::string threadName_;
    std::vector<std::pair<std::string, Handler>> handlers_;
    int intervalMs_ = kDefaultIntervalMs;
    bool started_ = false;
    MessagePort mainPort_;
    bool isPause_ = true;
    WorkerEnvironment environment_;
    // A copied worker starts without a timer: copies are made before the spawn.
    struct TaskTimer {
        TaskTimer() = default;
        TaskTimer(const TaskTimer&) {}
        TaskTimer& operator=(const TaskTimer&) = delete;
        PhasedTimer timer;
        // Armed past quiet beats (quietBeats()) rather than for the next one.
        bool sleeping = false;
        // Slept past beats since the last tick (an early wake included).
        bool slept = false;
        long lastTickBeat = -1;
    };
    TaskTimer task_;
    long skippedBeats_ = 0;
};

}  // namespace luxa::device
