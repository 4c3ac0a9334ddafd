#include "shell/ProgramRuntime.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <thread>

#include "model/ConfigStores.h"
#include "model/ProductManager.h"

namespace luxa::shell {
namespace {
constexpr auto kJoinPoll = std::chrono::milliseconds(5);
}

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

bool ProgramRuntime::joinWorkerThreads() {
    const auto deadline = std::chrono::steady_clock::now() + kJoinTimeout;
    while (runtime_.runningThreads() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kJoinPoll);
    }
    const int running = runtime_.runningThreads();
    if (running > 0) std::fprintf(stderr, "LUXA: %d worker threads did not end after their kill\n", running);
    return running == 0;
}

}  // namespace luxa::shell
