// What the running program costs the machine in each mode: the real LUXA (its
// host window loading the application module, as the end-to-end tests start it)
// with 1 and 8 simulated light bars, a 1920 x 1080 Xvfb whose screen edges change
// colour all the time (a moving picture) and a private sound server.
//
// First the picture alone is measured (what the X server and the sound server
// spend without LUXA). Then each mode runs in a process of its own (the program
// keeps process-wide state): the bars lit at the start as the linked group, the
// mode's tab tapped on the home page, a few seconds to settle, then the window.
// One table, a row per mode and bar count:
//   LUXA's CPU time per second (ms/s) in all, and per thread group;
//   its wake-ups per second (voluntary context switches) in all and of the device thread;
//   the X server's and the sound server's CPU time per second above the picture alone;
//   LUXA's resident memory at the end of the window.
// The simulated bars and the painter run in processes of their own, so their
// cost is not counted as LUXA's.
//
//   mode_cost [--seconds N] [--modes white,colour,scene,sync,game,music] [--bars 1,8]
//             [--against OTHER]
//   (default 20 s per window). --against runs each row also with OTHER, another
//   build's mode_cost beside its own program, right before this one's: a before
//   and after measured interleaved on the same servers.

#include <QString>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchChildren.h"
#include "ChildProcess.h"
#include "LuxaSession.h"
#include "ProcessCost.h"
#include "PulseServer.h"
#include "TempDir.h"
#include "XvfbDisplay.h"

namespace {

using namespace luxa;
using namespace luxa::bench;
using namespace std::chrono_literals;

struct Mode {
    const char* name;
    const char* tab;  // the home page's tab
};

const std::vector<Mode>& allModes() {
    static const std::vector<Mode> modes{{"white", "whiteMode"}, {"colour", "colorMode"}, {"scene", "sceneMode"},
                                         {"sync", "syncMode"},   {"game", "gameMode"},    {"music", "musicMode"}};
    return modes;
}

// ---- one mode, in a process of its own ----------------------------------------------

// Thread groups by the names the program gives its threads.
std::string groupOf(long tid, const std::string& name) {
    if (tid == static_cast<long>(getpid())) return "main";
    if (name.rfind("DeviceCommunica", 0) == 0) return "device";
    if (name.rfind("ScreenThemeColo", 0) == 0) return "screen";
    if (name.rfind("AudioFftThread", 0) == 0) return "audio";
    if (name.rfind("KeyBoardMouseTa", 0) == 0) return "keys";
    return "other";
}

int runMode(const Mode& mode, int barCount, int seconds, pid_t xServer, pid_t soundServer, const std::string& outFile) {
    ChildGuard barsProcess;
    const std::vector<std::string> ports = startSimulatedBars(barCount, barsProcess);
    if (static_cast<int>(ports.size()) != barCount) {
        std::fprintf(stderr, "the simulated bars did not start\n");
        return 1;
    }
    const char* display = std::getenv("DISPLAY");
    // The sound server's environment, which the driver set, over the session's own.
    std::map<std::string, std::string> soundEnvironment;
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_SERVER"}) {
        if (const char* value = std::getenv(name)) soundEnvironment[name] = value;
    }
    test::LuxaStart start(ports, {{"isStartAppLightKey", true}, {"isGameInitTip", false}}, soundEnvironment);
    start.display = display != nullptr ? display : "";
    const auto started = std::chrono::steady_clock::now();
    test::LuxaSession luxa(std::move(start));
    if (!luxa.started()) {
        std::fprintf(stderr, "LUXA did not start: %s\n", luxa.error().c_str());
        return 1;
    }
    // Off the screen's edges, which the screen modes capture.
    luxa.window()->move(320, 180);
    if (luxa.waitFor("HomePage", 60s) == nullptr ||
        !luxa.clickWhenShown(QString("ModeTab-") + mode.tab, 20s)) {
        std::fprintf(stderr, "%s: the mode's tab never showed\n%s", mode.name, luxa.errorLog().c_str());
        return 1;
    }
    // The mode's workers resume 600 ms after the tap; the start's heap is handed
    // back 10 s after the window was made. (Short runs, as CI's, only check the road.)
    if (seconds >= 10) {
        const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        runEvents(std::max<std::chrono::milliseconds>(4s, 11s - sinceStart));
    } else {
        runEvents(1s);
    }

    const auto before = threadTimes(getpid());
    const double x0 = processCpuSeconds(xServer);
    const double s0 = soundServer > 0 ? processCpuSeconds(soundServer) : 0;
    const auto t0 = std::chrono::steady_clock::now();
    runEvents(std::chrono::seconds(seconds));
    const auto after = threadTimes(getpid());
    const double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double x = processCpuSeconds(xServer) - x0;
    const double s = soundServer > 0 ? processCpuSeconds(soundServer) - s0 : 0;
    const long rss = residentKb();

    std::map<std::string, double> msByGroup;
    std::map<std::string, double> wakeUpsByGroup;
    std::map<std::string, std::pair<double, double>> byName;  // ms/s, wake-ups/s
    for (const auto& [tid, t] : after) {
        const auto it = before.find(tid);
        const double cpu = t.seconds - (it == before.end() ? 0.0 : it->second.seconds);
        const long wakes = t.wakeUps - (it == before.end() ? 0 : it->second.wakeUps);
        const std::string group = groupOf(tid, t.name);
        msByGroup[group] += cpu * 1000 / span;
        wakeUpsByGroup[group] += static_cast<double>(wakes) / span;
        auto& named = byName[t.name];
        named.first += cpu * 1000 / span;
        named.second += static_cast<double>(wakes) / span;
    }
    std::ofstream out(outFile);
    double total = 0, wakeUps = 0;
    for (const auto& [group, ms] : msByGroup) {
        total += ms;
        out << "ms." << group << " " << ms << "\n";
    }
    for (const auto& [group, w] : wakeUpsByGroup) {
        wakeUps += w;
        out << "wakeups." << group << " " << w << "\n";
    }
    out << "ms.total " << total << "\nwakeups.total " << wakeUps << "\nx " << x * 1000 / span << "\nsound "
        << s * 1000 / span << "\nrss " << static_cast<double>(rss) / 1024.0 << "\n";
    std::string threads;
    for (const auto& [name, value] : byName) {
        if (value.first < 0.05 && value.second < 0.5) continue;
        char text[128];
        std::snprintf(text, sizeof text, "%s %.2f ms/s %.1f w/s; ", name.c_str(), value.first, value.second);
        threads += text;
    }
    out << "threads " << threads << "\n";
    out.close();
    luxa.close();
    return 0;
}

// ---- the driver ---------------------------------------------------------------------

std::map<std::string, std::string> readResult(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    std::string key, rest;
    while (in >> key && std::getline(in, rest)) values[key] = rest.empty() ? rest : rest.substr(1);
    return values;
}

double number(const std::map<std::string, std::string>& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? 0.0 : std::atof(it->second.c_str());
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

int usage() {
    std::printf(
        "usage: mode_cost [--seconds N] [--modes white,colour,scene,sync,game,music] [--bars 1,8] [--against OTHER]\n"
        "  each mode and bar count runs the real program for N seconds (default 20);\n"
        "  OTHER: another build's mode_cost, run for each row too (rows 'other' and 'this')\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 8 && std::strcmp(argv[1], "--child") == 0) {
        for (const Mode& mode : allModes()) {
            if (mode.name == std::string(argv[2])) {
                return runMode(mode, std::atoi(argv[3]), std::atoi(argv[4]), static_cast<pid_t>(std::atol(argv[5])),
                               static_cast<pid_t>(std::atol(argv[6])), argv[7]);
            }
        }
        return 2;
    }

    int seconds = 20;
    std::vector<std::string> modeNames;
    for (const Mode& mode : allModes()) modeNames.push_back(mode.name);
    std::vector<int> barCounts{1, 8};
    std::string against;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--modes") == 0 && i + 1 < argc) {
            modeNames = splitList(argv[++i]);
        } else if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc) {
            against = argv[++i];
        } else if (std::strcmp(argv[i], "--bars") == 0 && i + 1 < argc) {
            barCounts.clear();
            for (const auto& n : splitList(argv[++i])) barCounts.push_back(std::max(1, std::atoi(n.c_str())));
        } else {
            return usage();
        }
    }

    test::XvfbDisplay xvfb(1920, 1080, 24);
    if (!xvfb.ok()) {
        std::printf("no X server: %s\n", xvfb.error().c_str());
        return 1;
    }
    setenv("DISPLAY", xvfb.name().c_str(), 1);
    const pid_t xServer = findChildNamed("Xvfb");
    ChildGuard painter;
    startPainter(25, false, painter);

    test::PulseServer sound;
    pid_t soundServer = -1;
    if (sound.ok()) {
        for (const auto& [name, value] : sound.environment()) setenv(name.c_str(), value.c_str(), 1);
        soundServer = findChildNamed("pulseaudio");
    } else {
        std::printf("no sound server (%s): music runs without one\n", sound.error().c_str());
    }

    std::printf("mode cost: real LUXA, %d s per window, 1920 x 1080 Xvfb %s with a moving picture, sound server pid %d\n",
                seconds, xvfb.name().c_str(), static_cast<int>(soundServer));
    std::fflush(stdout);

    // The picture alone (and the idle sound server).
    const double x0 = processCpuSeconds(xServer);
    const double s0 = soundServer > 0 ? processCpuSeconds(soundServer) : 0;
    std::this_thread::sleep_for(std::chrono::seconds(std::min(seconds, 10)));
    const double baseSpan = std::min(seconds, 10);
    const double xBase = (processCpuSeconds(xServer) - x0) * 1000 / baseSpan;
    const double soundBase = soundServer > 0 ? (processCpuSeconds(soundServer) - s0) * 1000 / baseSpan : 0;

    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::vector<std::pair<std::string, std::filesystem::path>> programs;
    if (!against.empty()) programs.emplace_back("other", against);
    programs.emplace_back(against.empty() ? "" : "this", self);
    test::TempDir dir;
    std::printf("\n%-5s %-7s %4s | %8s %7s %7s %7s %7s %7s | %8s %7s | %8s %8s | %6s\n", "", "mode", "bars", "LUXA",
                "main", "device", "screen", "audio", "other", "wake/s", "device", "X above", "snd abv", "RSS MB");
    std::printf("%-5s %-7s %4s | %8s %7s %7s %7s %7s %7s | %8s %7s | %8s %8s | %6s\n", "", "", "", "ms/s", "ms/s",
                "ms/s", "ms/s", "ms/s", "ms/s", "all", "thread", "ms/s", "ms/s", "");
    std::fflush(stdout);
    int failures = 0;
    std::vector<std::string> details;
    for (const int bars : barCounts) {
        for (const std::string& name : modeNames) {
            for (const auto& [label, program] : programs) {
                const std::string stem = label + name + "-" + std::to_string(bars);
                const auto file = dir / (stem + ".txt");
                test::ChildProcess::Options options;
                options.arguments = {"--child",
                                     name,
                                     std::to_string(bars),
                                     std::to_string(seconds),
                                     std::to_string(xServer),
                                     std::to_string(soundServer),
                                     file.string()};
                options.stderrFile = dir / (stem + ".err");
                test::ChildProcess child(program, options);
                const auto code = child.waitForExit(std::chrono::seconds(seconds + 150));
                const auto values = readResult(file);
                if (code != std::optional<int>(0) || values.empty()) {
                    std::printf("%-5s %-7s %4d | failed: %s\n", label.c_str(), name.c_str(), bars,
                                test::readFile(options.stderrFile).substr(0, 400).c_str());
                    ++failures;
                    continue;
                }
                std::printf(
                    "%-5s %-7s %4d | %8.2f %7.2f %7.2f %7.2f %7.2f %7.2f | %8.1f %7.1f | %8.2f %8.2f | %6.1f\n",
                    label.c_str(), name.c_str(), bars, number(values, "ms.total"), number(values, "ms.main"),
                    number(values, "ms.device"), number(values, "ms.screen"), number(values, "ms.audio"),
                    number(values, "ms.other") + number(values, "ms.keys"), number(values, "wakeups.total"),
                    number(values, "wakeups.device"), number(values, "x") - xBase,
                    soundServer > 0 ? number(values, "sound") - soundBase : 0.0, number(values, "rss"));
                std::fflush(stdout);
                const auto threads = values.find("threads");
                details.push_back(label + " " + name + " " + std::to_string(bars) + ": " +
                                  (threads == values.end() ? std::string() : threads->second));
            }
        }
    }
    std::printf("\npicture alone: X server %.2f ms/s, sound server %.2f ms/s\nthreads (ms/s of CPU, wake-ups/s):\n",
                xBase, soundBase);
    for (const auto& line : details) std::printf("  %s\n", line.c_str());
    return failures == 0 ? 0 : 1;
}
