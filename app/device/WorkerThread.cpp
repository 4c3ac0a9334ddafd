/*
 * Runs a worker's life on its own thread: it reports its port to the main thread, starts a
 * periodic tick, and then reacts to messages offered to a list of handlers. The pause and started
 * flags decide whether payloads and ticks get through, and updateTaskTimer turns them, with the
 * subclass's answers, into a running, sleeping or stopped timer. markSpawned has to come before
 * the copy is made, and runWorker before anything that uses the scheduler.
 */
#include "device/WorkerThread.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "model/ErrorLog.h"

namespace luxa::device {
namespace {

// Handlers are offered messages not meant for them, so each must filter for itself. Null means
// another kind, another name or a payload that is not a bool; a raw message named "kill" therefore
// kills nothing.
const bool* controlValue(const WorkerMessage& message, const char* name) {
    if (message.kind != MessageKind::control || message.name != name) return nullptr;
    return std::get_if<bool>(&message.payload);
}

}  // namespace

WorkerThread::WorkerThread(std::string threadName) : threadName_(std::move(threadName)) {
    addHandler(kKillMessage, [](WorkerThread& self, const WorkerMessage& message) {
        const bool* value = controlValue(message, kKillMessage);
        // A kill carrying false is ignored, whereas a pause uses both values: false is the resume.
        if (value != nullptr && *value) self.killSelf();
    });
    addHandler(kPauseMessage, [](WorkerThread& self, const WorkerMessage& message) {
        if (const bool* value = controlValue(message, kPauseMessage)) self.setPaused(*value);
    });
    addHandler(kMainSendMessage, [](WorkerThread& self, const WorkerMessage& message) {
        if (message.kind == MessageKind::data && message.name == kMainSendMessage) {
            self.dispatchMainData(message.payload);
        }
    });
}

std::vector<std::string> WorkerThread::handlerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, handler] : handlers_) names.push_back(name);
    return names;
}

// The name serves only to replace a handler, not to route messages. A replacement keeps its place
// in the order, so a subclass that adds "pause" takes over the standard one.
void WorkerThread::addHandler(std::string name, Handler handler) {
    for (auto& entry : handlers_) {
        if (entry.first == name) {
            entry.second = std::move(handler);
            return;
        }
    }
    handlers_.emplace_back(std::move(name), std::move(handler));
}

bool WorkerThread::markSpawned(MessagePort mainPort) {
    if (started_) return false;
    started_ = true;
    mainPort_ = std::move(mainPort);
    return true;
}

void WorkerThread::runWorker(WorkerEnvironment environment, MessagePort ownPort) {
    environment_ = std::move(environment);
    // A timer of this worker that throws is reported like every other error.
    if (environment_.scheduler != nullptr) model::reportErrorsOf(*environment_.scheduler, threadName_);
    // Sent before startTask, so that nothing a subclass sends while starting can overtake the
    // handshake.
    mainPort_.send(WorkerMessage::raw(std::move(ownPort)));
    startTask();
}

void WorkerThread::startTask() {
    task_.timer.start(scheduler(), Millis(intervalMs_), [this] {
        if (!started_) {
            task_.timer.stop();
            return;
        }
        const long beat = task_.timer.beatNow();
        // If the last tick was beat 10 and the timer slept 4 beats, the tick at beat 15 gets 15 -
        // 10 - 1 = 4. An early wake at beat 13 gives 2. After a pause slept is false, so the count
        // is 0.
        skippedBeats_ = task_.slept && task_.lastTickBeat >= 0 ? std::max(0L, beat - task_.lastTickBeat - 1) : 0;
        task_.lastTickBeat = beat;
        task_.sleeping = false;
        task_.slept = false;
        onTick();
        skippedBeats_ = 0;
        updateTaskTimer(true);
    });
    // A new worker is paused, so with the base tickHasWork this stops the timer again until the
    // first resume.
    updateTaskTimer();
}

void WorkerThread::updateTaskTimer(bool afterTick) {
    if (environment_.scheduler == nullptr) return;
    if (!(started_ && tickHasWork())) {
        // Beats without work are not counted as slept through.
        task_.timer.stop();
        task_.sleeping = false;
        task_.slept = false;
        return;
    }
    const int quiet = quietBeats();
    // Only the call that follows a tick may begin a sleep, because quietBeats() is decided by the
    // tick just run.
    if (afterTick && quiet > 0) {
        task_.timer.resumeSkipping(quiet);
        task_.sleeping = true;
        task_.slept = true;
    } else if (task_.sleeping && quiet == 0) {
        // Something changed while it slept: the next beat is due again.
        task_.timer.resumeSkipping(0);
        // slept stays true here, so the next tick still counts the beats that passed before the
        // early wake.
        task_.sleeping = false;
    } else {
        task_.timer.resume();
    }
}

void WorkerThread::handleMessage(const WorkerMessage& message) {
    // Goes by index and reads the size anew, since a handler may grow the list. Checking started_
    // each round keeps a message that killed the worker from reaching the handlers after it.
    for (std::size_t i = 0; i < handlers_.size() && started_; ++i) {
        const Handler handler = handlers_[i].second;  // a handler may add or replace handlers
        try {
            handler(*this, message);
        } catch (...) {
            model::reportError(std::current_exception(), threadName_ + ": handler " + handlers_[i].first);
        }
    }
}

void WorkerThread::sendToMain(WorkerPayload payload) const {
    WorkerMessage message = WorkerMessage::raw(std::move(payload));
    message.name = threadName_;
    mainPort_.send(std::move(message));
}

void WorkerThread::killSelf() {
    isPause_ = true;
    // Cleared before onStop, so an updateTaskTimer call made there stops the timer instead of
    // arming it.
    started_ = false;
    try {
        onStop();
    } catch (...) {
        model::reportError(std::current_exception(), threadName_ + ": stopping");
    }
    task_.timer.reset();
    // Comes last because nothing queued in the thread runs afterwards; an exception from onStop is
    // caught above so that this is still reached.
    if (environment_.endThread) environment_.endThread();
}

void WorkerThread::setPaused(bool value) {
    // A repeated pause or resume is ignored, so onPause and onResume run only on a real change,
    // with isPause_ already holding the new value.
    if (value == isPause_) return;
    isPause_ = value;
    if (value) {
        onPause();
    } else {
        onResume();
    }
    updateTaskTimer();
}

void WorkerThread::dispatchMainData(const WorkerPayload& payload) {
    // A payload that arrives during a pause is dropped, not kept for the resume.
    if (isPause_) return;
    try {
        onMainData(payload);
    } catch (...) {
        // What was kept before the failure may still need the tick.
        updateTaskTimer();
        // Passed on to handleMessage, which reports it under the handler's name.
        throw;
    }
    updateTaskTimer();
}

}  // namespace luxa::device
