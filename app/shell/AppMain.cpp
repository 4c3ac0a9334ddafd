// The module's entry point: the host calls it once its window and view exist.
//
// The error hook comes first, so that anything the start reports reaches the error
// log; the start sequence then runs inside a guard that reports what it throws.
// A failed start leaves the window open (its close still ends the program
// cleanly); the error log tells what went wrong.

#include <QPointer>
#include <QWidget>

#include "desktop/AppHost.h"
#include "model/ConfigStores.h"
#include "model/ErrorLog.h"
#include "paths/Paths.h"
#include "shell/ErrorGuard.h"
#include "shell/ProgramRuntime.h"
#include "shell/RootView.h"
#include "shell/StartSequence.h"
#include "pages/placeholders/PlaceholderPages.h"

extern "C" __attribute__((visibility("default"))) int luxaAppMain(luxa::AppHost* host) {
    using namespace luxa;
    if (host == nullptr || host->view == nullptr) return 1;
    model::installErrorLogHook(paths::userDir());
    shell::runReportingErrors([host] {
        auto* windowControl = host->services != nullptr ? host->services->find<desktop::WindowControlService>() : nullptr;
        shell::ProgramRuntime& program = shell::ProgramRuntime::create(windowControl);
        shell::reportSchedulerErrors(program.scheduler());
        program.window().takeOverCloseRequests();

        pages::registerPlaceholderPages();

        QPointer<QWidget> view = host->view;
        shell::RootViewParts rootParts{program, host->services, host->assetDir};
        shell::startApp(shell::StartParts{program.engine(), program.window(), model::ConfigStores::forThisThread(),
                                          [view, rootParts] {
                                              if (view) shell::installRootView(*view, rootParts);
                                          }});
    });
    return 0;
}
