#pragma once
// The requests to end that reach the program from outside its window: SIGTERM (a
// service manager, a shutdown), SIGINT (Ctrl+C in the terminal it was started
// from) and SIGHUP (the session or the terminal going away). Left alone, each ends
// the process on the spot, with the lights still on. ExitSignalWatcher turns them
// into a call on the main thread's event loop instead, so the program can leave
// the way its close button does.
//
// The main thread may be too busy to answer (a huge file being read, a stuck
// call), and a request to end must not wait for it: when the process still runs
// `lateAfter` after the first signal, the watcher's own thread calls `onLate`,
// which ends the program without the main thread. A main thread that has taken
// its call by then is running the exit, slowed down (a loaded machine), and gets
// `lateAfter` once more before `onLate` comes.
//
// The handler does nothing but write the signal's number into a pipe (write is
// async-signal-safe; errno is kept as it was). A thread of the watcher waits on
// the pipe's other end: it queues the call for the main thread's event loop and
// keeps the time.

#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>

namespace luxa::process {

class ExitSignalWatcher {
public:
    using Callback = std::function<void(int signal)>;

    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    // Main thread, with the Qt application present. From now on each of the three
    // signals calls `onExitRequested` (once per signal received; it must not
    // throw) on this thread's event loop. When `onLate` is set, it is called once,
    // on the watcher's thread, `lateAfter` after the first signal (twice that when
    // the event loop has taken a call by then), unless the process has ended by then (it must not throw; it is expected to end the
    // process). Throws std::system_error when the pipe, a handler or the thread
    // cannot be set up (nothing is changed then). One watcher at a time.
    explicit ExitSignalWatcher(Callback onExitRequested, std::chrono::milliseconds lateAfter = {},
                               Callback onLate = {});
    // Stops the thread (an `onLate` that is running is waited for) and puts the
    // earlier handlers back.
    ~ExitSignalWatcher();
    ExitSignalWatcher(const ExitSignalWatcher&) = delete;
    ExitSignalWatcher& operator=(const ExitSignalWatcher&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace luxa::process
