#pragma once
// The running program's main-thread parts on Qt: the main thread's scheduler, the
// worker threads, the engine over them and the window controller.
//
// Made once by the main entry and never destroyed: thread-locals of the main
// thread (stores, controllers, effects) refer to its parts until the process ends.
// What must end before the process does are the worker threads: the exit sequence
// joins them after their kill, and so does the application's quit, for a quit
// that did not come through the exit sequence.

#include <QObject>

#include <memory>

#include "desktop/DesktopServices.h"
#include "device/QtWorkerRuntime.h"
#include "process/ExitSignals.h"
#include "shell/AppEngine.h"
#include "shell/ExitTakeover.h"
#include "shell/WindowController.h"
#include "time/QtScheduler.h"

namespace luxa::shell {

class ProgramRuntime {
public:
    // How long a join waits for the killed workers to end.
    static constexpr Millis kJoinTimeout{2000};

    // The program's runtime, made on the first call (main thread, with the Qt
    // application present); `window` is used by that first call only.
    static ProgramRuntime& create(desktop::WindowControlService* window);

    QtScheduler& scheduler() { return scheduler_; }
    AppEngine& engine() { return engine_; }
    WindowController& window() { return window_; }

    // Waits up to kJoinTimeout until every worker thread has ended; when one
    // still runs then, it is reported and the process ends at once
    // (joinWorkersOrEndProcess).
    void joinWorkerThreads();

    // From now on SIGTERM, SIGINT and SIGHUP run the exit sequence, as the close
    // button does, instead of ending the process at once. When the main thread
    // has not ended the program ExitTakeover::kMainThreadGrace after the signal,
    // the watcher's thread ends it (ExitTakeover.h); what it needs is published
    // every kTakeoverRefresh. A watcher that cannot be set up is reported; the
    // signals then keep their default.
    void watchExitSignals();
    static constexpr Millis kTakeoverRefresh{1000};

private:
    explicit ProgramRuntime(desktop::WindowControlService* window);

    QtScheduler scheduler_;
    device::QtWorkerRuntime runtime_;
    AppEngine engine_;
    WindowController window_;
    QObject quitWatch_;
    void publishTakeover();

    ExitTakeover takeover_;
    std::unique_ptr<process::ExitSignalWatcher> exitSignals_;
};

}  // namespace luxa::shell
