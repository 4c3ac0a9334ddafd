// What the sync road costs the machine: the real LUXA (its host window loading
// the application module, started as the end-to-end tests start it) with one
// simulated light bar, under a private Xvfb whose screen edges change colour all
// the time (a moving picture). The screen worker captures through the built
// pixgrab at its own period; the router, the colour output, the device thread
// and the window all run as they do for a person.
//
// Three phases of the same length, one after the other:
//   picture only   the painter alone, before LUXA starts (what the X server
//                  spends on the moving picture itself)
//   idle           the bar listed on the product page, no mode running
//   sync           the bar chosen and the sync tab tapped
// For each it prints the CPU time per second of LUXA's threads (each thread and
// the sum) and of the X server, from /proc; at the end LUXA's peak resident
// memory. The painter and the simulated bar run in child processes, so their
// own cost is not counted as LUXA's.
//
//   sync_road_cost [--seconds N]   (default 20 per phase)

#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchChildren.h"
#include "LuxaSession.h"
#include "ProcessCost.h"
#include "XvfbDisplay.h"

namespace {

using namespace luxa;
using namespace luxa::bench;
using namespace std::chrono_literals;

struct Phase {
    explicit Phase(std::string phaseName) : name(std::move(phaseName)) {}
    std::string name;
    double seconds = 0;
    double xServer = 0;
    double xPicture = -1;  // what the X server spent on the picture alone in as long
    std::map<long, TaskTime> before, after;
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

// What the screen worker's thread spent in the phase: nothing means no capture ran.
double screenWorkerSeconds(const Phase& p) {
    double used = 0;
    for (const auto& [tid, t] : p.after) {
        if (t.name.rfind("ScreenThemeColo", 0) != 0) continue;
        const auto it = p.before.find(tid);
        used += t.seconds - (it == p.before.end() ? 0.0 : it->second.seconds);
    }
    return used;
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
    ChildGuard barProcess;
    const std::vector<std::string> ports = startSimulatedBars(1, barProcess);
    if (ports.size() != 1) {
        std::printf("the simulated bar did not start\n");
        return 1;
    }
    ChildGuard painter;
    startPainter(25, false, painter);

    std::printf("sync road, %d s per phase, 1920 x 1080 Xvfb %s (X server pid %d), bar on %s\n", seconds,
                xvfb.name().c_str(), static_cast<int>(xServer), ports.front().c_str());
    std::fflush(stdout);

    Phase picture("picture only");
    {
        const double x0 = processCpuSeconds(xServer);
        std::this_thread::sleep_for(span);
        picture.seconds = static_cast<double>(seconds);
        picture.xServer = processCpuSeconds(xServer) - x0;
    }

    test::LuxaStart start(ports, {{"isGameInitTip", false}});
    start.display = xvfb.name();
    test::LuxaSession luxa(std::move(start));
    if (!luxa.started()) {
        std::printf("LUXA did not start: %s\n", luxa.error().c_str());
        return 1;
    }
    // Off the screen's edges, which sync mode captures.
    luxa.window()->move(320, 180);
    if (!luxa.waitUntil([&] { return luxa.findAll("productTile").size() == 1; }, 30s)) {
        std::printf("the bar was never listed\n%s", luxa.errorLog().c_str());
        return 1;
    }
    runEvents(3s);  // the identify frames and the first polls are through

    auto measure = [&](Phase& phase) {
        const double x0 = processCpuSeconds(xServer);
        phase.before = threadTimes(getpid());
        const auto t0 = std::chrono::steady_clock::now();
        runEvents(span);
        phase.after = threadTimes(getpid());
        phase.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        phase.xServer = processCpuSeconds(xServer) - x0;
        phase.xPicture = picture.xServer / picture.seconds * phase.seconds;
    };

    Phase idle("idle");
    measure(idle);

    luxa.click(luxa.find("productTile"));
    if (luxa.waitFor("HomePage", 20s) == nullptr || !luxa.clickWhenShown("ModeTab-syncMode", 20s)) {
        std::printf("the sync tab never showed\n%s", luxa.errorLog().c_str());
        return 1;
    }
    runEvents(2s);  // the screen worker resumes 600 ms after the tap
    Phase sync("sync");
    measure(sync);

    printPhase(picture);
    printPhase(idle);
    printPhase(sync);
    std::printf("LUXA peak resident memory: %.1f MB\n", static_cast<double>(peakResidentKb()) / 1024.0);
    const double screenWorker = screenWorkerSeconds(sync);
    luxa.close();
    if (screenWorker <= 0) {
        std::printf("the screen worker never ran in sync mode\n");
        return 1;
    }
    return 0;
}
