// What the sync road costs the machine: the real screen worker capturing through
// the built pixgrab at its own period, the router and colour output on the main
// thread, the device thread with its colour chain and write queue, and a
// simulated light bar on a pseudo-terminal, all under a private Xvfb whose screen
// edges change colour all the time (a moving picture).
//
// Three phases of the same length, one after the other:
//   picture only   the painter alone, before LUXA starts (what the X server
//                  spends on the moving picture itself)
//   idle           the bar identified, no mode running
//   sync           sync mode with the multiGrid layout for the bar
// For each it prints the CPU time per second of LUXA's threads (each thread and
// the sum) and of the X server, from /proc; at the end LUXA's peak resident
// memory. The painter and the simulated bar run in child processes, so their
// own cost is not counted as LUXA's.
//
//   sync_road_cost [--seconds N]   (default 20 per phase)

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "DeviceSimulator.h"
#include "ProcessCost.h"
#include "TempDir.h"
#include "WaitForEvents.h"
#include "XvfbDisplay.h"
#include "device/DeviceCommunicateThread.h"
#include "device/QtWorkerRuntime.h"
#include "device/RegistryDeviceThreadClient.h"
#include "device/WorkerRegistry.h"
#include "device/colour/ColorOutput.h"
#include "engine/EngineAdapters.h"
#include "engine/controllers/ModeControllerRegistry.h"
#include "engine/router/SyncMovieGameModeController.h"
#include "engine/sampling/ScreenThemeColorOutPut.h"
#include "engine/sampling/ScreenThemeColorThread.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"
#include "serial/SerialLine.h"
#include "time/QtScheduler.h"


namespace {

using namespace luxa;
using namespace luxa::bench;
using namespace std::chrono_literals;

// ---- the child processes ------------------------------------------------------------

// The simulated light bar in a process of its own; its path comes back through `out`.
[[noreturn]] void runBar(int out) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar(2));
    bar.runInBackground();
    const std::string path = bar.portPath() + "\n";
    if (write(out, path.data(), path.size()) < 0) _exit(1);
    close(out);
    for (;;) pause();
}

struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// ---- LUXA's side ---------------------------------------------------------------------

struct Program {
    static inline int argc = 1;
    static inline char arg0[] = "sync_road_cost";
    static inline char* argv[] = {arg0, nullptr};

    QCoreApplication app{argc, argv};
    test::TempDir dir;
    model::ConfigStores stores{model::ConfigFolders{dir / "user", dir / "assets"}};
    QtScheduler scheduler;
    device::QtWorkerRuntime runtime;
    device::WorkerRegistry workers{scheduler, runtime};
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    device::RegistryDeviceThreadClient client{workers};
    device::ColorOutput output{products, client};
    engine::RegistryWorkerControl workerControl{workers};
    engine::ColourDeviceOutput deviceOutput{output};
    engine::EffectsBridge effects{products};
    std::unique_ptr<engine::ModeControllerRegistry> engine;
    long captures = 0;

    explicit Program(const std::string& barPort) {
        std::filesystem::create_directories(dir / "user");
        std::filesystem::create_directories(dir / "assets");
        device::DeviceLinkOptions options = device::DeviceLinkOptions::system();
        options.listPorts = [barPort] { return serial::listSerialPortNamesFrom("/luxa-no-tty-class", barPort.c_str()); };
        workers.registerWorker(std::make_unique<device::DeviceCommunicateThread>(options));
        workers.registerWorker(std::make_unique<engine::ScreenThemeColorThread>());
        workers.addWorkerListener(device::kDeviceCommunicateThread, "SerialPortListController",
                                  [this](const device::WorkerPayload& payload) {
                                      const auto* report = std::get_if<device::DeviceFindStatus>(&payload);
                                      if (report == nullptr) return;
                                      for (const auto& reported : report->productModelList) {
                                          if (!reported || products.findByIdentity(reported->getIdentityID())) continue;
                                          products.products->push_back(reported);
                                      }
                                  });
        workers.addWorkerListener(device::kScreenWorkerName, "MainPage",
                                  [this](const device::WorkerPayload&) { ++captures; });
        workers.resumeWorker(device::kDeviceCommunicateThread);

        engine::EngineServices services;
        services.products = &products;
        services.preferences = &stores.preferences();
        services.stores = &stores;
        services.workers = &workerControl;
        services.device = &deviceOutput;
        services.effects = &effects;
        services.captureAreas = [] { return engine::ScreenThemeColorOutPut::forThisThread().buildAllCaptureAreas(); };
        engine = std::make_unique<engine::ModeControllerRegistry>(services);
    }

    ~Program() {
        workers.killAllWorkers();
        test::waitFor([this] { return runtime.runningThreads() == 0; }, 5s);
        engine.reset();
    }

    void startSync() {
        selection.selectedId = products.products->front()->getIdentityID();
        engine::SyncMovieGameModeController& sync = engine->syncMovieGame();
        sync.setModeKey(model::kModeSync);
        sync.setCaptureLayout(model::kModeSync, model::ScreenCaptureColorModeEmun::multiGrid);
        sync.restartSources();
    }
};

// Runs the event loop for `span` without waking it for anything but its own work.
void runEvents(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(span.count()), &loop, &QEventLoop::quit);
    loop.exec();
}

struct Phase {
    explicit Phase(std::string phaseName) : name(std::move(phaseName)) {}
    std::string name;
    double seconds = 0;
    double xServer = 0;
    double xPicture = -1;  // what the X server spent on the picture alone in as long
    std::map<long, TaskTime> before, after;
    long captures = 0;
};

void printPhase(const Phase& p) {
    std::map<long, double> used;
    double luxa = 0;
    for (const auto& [tid, t] : p.after) {
        const auto it = p.before.find(tid);
        const double d = t.seconds - (it == p.before.end() ? 0.0 : it->second.seconds);
        used[tid] = d;
        luxa += d;
    }
    const double perSecond = 1000.0 / p.seconds;  // ms per s
    std::printf("%-13s LUXA %7.3f ms/s (%.3f %% of a core)   X server %7.3f ms/s (%.3f %%)   together %.3f %%",
                p.name.c_str(), luxa * perSecond, luxa * 100 / p.seconds, p.xServer * perSecond,
                p.xServer * 100 / p.seconds, (luxa + p.xServer) * 100 / p.seconds);
    if (p.captures > 0) std::printf("   %.1f captures/s", static_cast<double>(p.captures) / p.seconds);
    if (p.xPicture >= 0) {
        std::printf("\n              X server above the picture alone %.3f ms/s; LUXA plus that %.3f %% of a core",
                    (p.xServer - p.xPicture) * perSecond, (luxa + p.xServer - p.xPicture) * 100 / p.seconds);
    }
    std::printf("\n");
    for (const auto& [tid, d] : used) {
        if (d * perSecond < 0.005) continue;
        std::printf("    thread %-7ld %-16s %7.3f ms/s\n", tid, p.after.at(tid).name.c_str(), d * perSecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::printf("usage: sync_road_cost [--seconds N]   (each of three phases lasts N seconds, default 20)\n");
            return 2;
        }
    }
    const auto span = std::chrono::milliseconds(seconds * 1000);

    test::XvfbDisplay xvfb(1920, 1080, 24);
    if (!xvfb.ok()) {
        std::printf("no X server: %s\n", xvfb.error().c_str());
        return 1;
    }
    setenv("DISPLAY", xvfb.name().c_str(), 1);
    const pid_t xServer = findChildNamed("Xvfb");

    // Both children before any thread of this process exists.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    Child bar;
    bar.pid = fork();
    if (bar.pid == 0) {
        close(pipeFds[0]);
        runBar(pipeFds[1]);
    }
    close(pipeFds[1]);
    std::string barPort;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') barPort += c;
    close(pipeFds[0]);
    if (barPort.empty()) {
        std::printf("the simulated bar did not start\n");
        return 1;
    }
    Child painter;
    painter.pid = fork();
    if (painter.pid == 0) runPainter(25);

    std::printf("sync road, %d s per phase, 1920 x 1080 Xvfb %s (X server pid %d), bar on %s\n", seconds,
                xvfb.name().c_str(), static_cast<int>(xServer), barPort.c_str());
    std::fflush(stdout);

    Phase picture("picture only");
    {
        const double x0 = processCpuSeconds(xServer);
        std::this_thread::sleep_for(span);
        picture.seconds = static_cast<double>(seconds);
        picture.xServer = processCpuSeconds(xServer) - x0;
    }

    Program program(barPort);
    if (!test::waitFor([&] { return !program.products.products->empty(); }, 15s)) {
        std::printf("the bar was never reported\n");
        return 1;
    }
    runEvents(3s);  // the identify frames and the first polls are through

    auto measure = [&](Phase& phase) {
        const long captures0 = program.captures;
        const double x0 = processCpuSeconds(xServer);
        phase.before = threadTimes(getpid());
        const auto t0 = std::chrono::steady_clock::now();
        runEvents(span);
        phase.after = threadTimes(getpid());
        phase.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        phase.xServer = processCpuSeconds(xServer) - x0;
        phase.captures = program.captures - captures0;
        phase.xPicture = picture.xServer / picture.seconds * phase.seconds;
    };

    Phase idle("idle");
    measure(idle);

    program.startSync();
    runEvents(2s);  // the screen worker resumes 600 ms after the request
    Phase sync("sync");
    measure(sync);

    printPhase(picture);
    printPhase(idle);
    printPhase(sync);
    std::printf("LUXA peak resident memory: %.1f MB\n", static_cast<double>(peakResidentKb()) / 1024.0);
    if (sync.captures == 0) {
        std::printf("no capture reached the main thread in sync mode\n");
        return 1;
    }
    return 0;
}
