// The module's entry point: the host calls it once its window and view exist.
//
// The error hook comes first, so that anything the start reports reaches the error
// log; the start sequence then runs inside a guard that reports what it throws.
// A failed start stops the workers it spawned and returns non-zero, so the host
// ends with a failure instead of showing a window that does nothing; the error log
// tells what went wrong.

#include <QPointer>
#include <QWidget>

#include "desktop/AppHost.h"
#include "model/ConfigStores.h"
#include "model/ErrorLog.h"
#include "paths/Paths.h"
#include "shell/ErrorGuard.h"
#include "shell/ProgramChecks.h"
#include "shell/ProgramRuntime.h"
#include "shell/RootView.h"
#include "shell/StartSequence.h"
#include "pages/ProgramPages.h"

extern "C" __attribute__((visibility("default"))) int luxaAppMain(luxa::AppHost* host) {
    using namespace luxa;
    if (host == nullptr || host->view == nullptr) return 1;
    model::installErrorLogHook(paths::userDir());
    shell::ProgramRuntime* started = nullptr;
    const bool ok = shell::runReportingErrors([host, &started] {
        auto* windowControl = host->services != nullptr ? host->services->find<desktop::WindowControlService>() : nullptr;
        shell::ProgramRuntime& program = shell::ProgramRuntime::create(windowControl);
        started = &program;
        shell::reportSchedulerErrors(program.scheduler());
        program.window().takeOverCloseRequests();
        program.watchExitSignals();

        pages::registerProgramPages();

        // Never destroyed, like the runtime: the window's dialogs refer to it.
        static shell::ProgramChecks* checks = nullptr;
        if (checks == nullptr) {
            checks = new shell::ProgramChecks(program.scheduler(), program.window(), paths::userDir(),
                                              paths::executablePath());
        }
        QPointer<QWidget> view = host->view;
        shell::RootViewParts rootParts{program, host->services, host->assetDir, checks};
        shell::startApp(shell::StartParts{program.engine(), program.window(), model::ConfigStores::forThisThread(),
                                          [view, rootParts] {
                                              if (view) shell::installRootView(*view, rootParts);
                                          },
                                          [] { checks->update().fetchVersionInfo(); }});
    });
    if (ok) return 0;
    if (started != nullptr) {
        shell::runReportingErrors([started] {
            started->engine().workers().killAllWorkers();
            started->joinWorkerThreads();
        });
    }
    return 1;
}
