#pragma once
// The main thread's handle on the window's way out: the exit sequence. The close
// button, the tray's exit and the exit signals (SIGTERM, SIGINT, SIGHUP) all run it.
//
//   t        the window is hidden; lights off, once per exit entry, when
//            "isCloseAppToOffLightKey" is set
//   t+300ms  "kill" to every worker; the device thread writes the frames still
//            waiting on its ports (at most about 200 ms) before closing them
//   t+600ms  the worker threads are joined with a deadline and the window is
//            destroyed; the host then ends the process with exit code 0. A
//            worker still running at the deadline is reported and the process
//            ends at once, without static destructors (joinWorkersOrEndProcess).
//
// The only exit entry is added by the start sequence once the device thread runs
// (500 ms after the start), so an exit before then leaves the lights as they are.
// The lights-off requests reach the device thread before its kill, so their
// frames are written even when the thread had no time for them before. A second
// exit arms a second pair of delays; the first to fire ends it.

#include <cstddef>
#include <functional>

#include "desktop/DesktopServices.h"
#include "model/ConfigStores.h"
#include "shell/AppEngine.h"
#include "time/Scheduler.h"

namespace luxa::shell {

class WindowController {
public:
    static constexpr Millis kKillDelay{300};
    static constexpr Millis kCloseDelay{300};

    // Waits, for a bounded time, until the killed worker threads have ended.
    using JoinWorkers = std::function<void()>;

    // `engine`, `stores` and `window` (may be null: nothing to close) must outlive
    // the controller.
    WindowController(AppEngine& engine, model::ConfigStores& stores, desktop::WindowControlService* window,
                     JoinWorkers joinWorkers = {});
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // From now on a close request of the window (its close button) runs exitApp
    // instead of closing it at once.
    void takeOverCloseRequests();

    void addExitEntry() { ++exitEntries_; }
    std::size_t exitEntryCount() const { return exitEntries_; }
    // Whether an exit now would switch the lights off.
    bool lightsOffAtExit() const;

    // The exit sequence above. Never throws: a failing lights-off is reported and
    // the exit goes on.
    void exitApp();

private:
    void switchLightsOff();
    void killWorkers();
    void closeWindow();

    AppEngine& engine_;
    model::ConfigStores& stores_;
    desktop::WindowControlService* window_;
    JoinWorkers joinWorkers_;
    std::size_t exitEntries_ = 0;
};

}  // namespace luxa::shell
