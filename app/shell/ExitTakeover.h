#pragma once
// The end of the program when an exit signal finds the main thread too busy to
// run the exit sequence (process/ExitSignals.h). The signal watcher's thread then
// asks the device thread itself, which has its own event loop, for the lights
// off (when the exit sequence would switch them off), its last frames and the
// closing of its ports; it waits a bounded time for the answer and ends the
// process with exit code 0, as the exit sequence does.
//
// That thread never touches the main thread's state. The main thread publishes
// what it needs (the device thread's port, whether the lights go off) whenever it
// may have changed, and says when its own exit has ended the workers; the
// watcher's thread reads the last thing published.

#include <mutex>

#include "device/WorkerMessage.h"
#include "time/Scheduler.h"

namespace luxa::shell {

class ExitTakeover {
public:
    // After an exit signal, how long the main thread has to end the program
    // itself (its exit sequence takes about 600 ms); twice that once it has
    // begun the exit (process/ExitSignals.h).
    static constexpr Millis kMainThreadGrace{1000};
    // How long the device thread then has for its last frames (at most 200 ms of
    // drain) and the closing of its ports.
    static constexpr Millis kDeviceThreadBudget{500};

    struct Plan {
        device::MessagePort deviceThread;  // unset: nothing to ask
        bool lightsOff = false;
    };

    // Main thread: what the exit would do now. Ignored once the workers ended.
    void publish(Plan plan);
    // Main thread: the exit sequence has ended the worker threads; nothing is
    // left to ask of them.
    void workersEnded();

    // Any thread but the main one: posts the lights-off request (when the plan
    // asks for it) and the device thread's kill, and waits up to `budget` for
    // the device thread to say its ports are closed. True when it did; false
    // when it did not answer or there was nothing to ask.
    bool finishDeviceThread(Millis budget);
    // finishDeviceThread(kDeviceThreadBudget), a line on stderr, then the end of
    // the process with exit code 0, without destructors or exit handlers.
    [[noreturn]] void endProgram(int signal);

private:
    std::mutex mutex_;
    Plan plan_;
    bool workersEnded_ = false;
};

}  // namespace luxa::shell
