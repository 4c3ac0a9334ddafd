/*
 * Owns the main thread's engine and window control and ties the ways of ending the program
 * together. A normal quit kills and joins the workers; an exit signal asks the window to exit,
 * with the takeover as fallback when the main thread is too busy.
 */
#include "shell/ProgramRuntime.h"

#include <QCoreApplication>

#include <string>

#include "model/ConfigStores.h"
#include "model/DebugPrint.h"
#include "device/WorkerNames.h"
#include "model/ProductManager.h"
#include "shell/ErrorGuard.h"
#include "shell/WorkerJoin.h"

namespace luxa::shell {

// Created on the first call, whose `window` is the one kept, and never deleted, so no destructor
// runs at process exit.
ProgramRuntime& ProgramRuntime::create(desktop::WindowControlService* window) {
    static auto* program = new ProgramRuntime(window);
    return *program;
}

ProgramRuntime::ProgramRuntime(desktop::WindowControlService* window)
    : engine_(scheduler_, runtime_, model::ProductManager::instance()),
      window_(engine_, model::ConfigStores::forThisThread(), window, [this] { joinWorkerThreads(); }) {
    if (QCoreApplication::instance() == nullptr) return;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &quitWatch_, [this] {
        engine_.workers().killAllWorkers();
        joinWorkerThreads();
    });
}

// The takeover plan is dropped after the join, so until then a signal can still reach the device
// thread.
void ProgramRuntime::joinWorkerThreads() {
    joinWorkersOrEndProcess(runtime_, kJoinTimeout, 0);
    takeover_.workersEnded();
}

void ProgramRuntime::watchExitSignals() {
    if (exitSignals_) return;
    runReportingErrors([this] {
        exitSignals_ = std::make_unique<process::ExitSignalWatcher>(
            [this](int signal) {
                // Guarded separately so that a failing print cannot prevent the exit request.
                runReportingErrors(
                    [&] { model::debugPrint("LUXA: exit requested by signal " + std::to_string(signal)); });
                window_.exitApp();
            },
            ExitTakeover::kMainThreadGrace, [this](int signal) { takeover_.endProgram(signal); });
    });
    if (!exitSignals_) return;
    publishTakeover();
    // The device thread's port arrives after the start and the preference may
    // change at any time; a busy main thread leaves the last one standing.
    scheduler_.every(kTakeoverRefresh, [this] { publishTakeover(); });
}

// If gathering the values throws, the previously published plan stays in force.
void ProgramRuntime::publishTakeover() {
    runReportingErrors([this] {
        takeover_.publish({engine_.workers().portOf(device::kDeviceCommunicateThread), window_.lightsOffAtExit()});
    });
}

}  // namespace luxa::shell
