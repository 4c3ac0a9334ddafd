#pragma once
// The requests to end that reach the program from outside its window: SIGTERM (a
// service manager, a shutdown), SIGINT (Ctrl+C in the terminal it was started
// from) and SIGHUP (the session or the terminal going away). Left alone, each ends
// the process on the spot, with the lights still on. ExitSignalWatcher turns them
// into a call on the main thread's event loop instead, so the program can leave
// the way its close button does.
//
// The handler does nothing but write the signal's number into a pipe (write is
// async-signal-safe; errno is kept as it was); a socket notifier on the pipe's
// other end runs the callback on the event loop, where anything may be done.

#include <array>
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
    // throw) on this thread's event loop. Throws std::system_error when the pipe or a handler cannot be
    // set up (nothing is changed then). One watcher at a time.
    explicit ExitSignalWatcher(Callback onExitRequested);
    // Puts the earlier handlers back.
    ~ExitSignalWatcher();
    ExitSignalWatcher(const ExitSignalWatcher&) = delete;
    ExitSignalWatcher& operator=(const ExitSignalWatcher&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace luxa::process
