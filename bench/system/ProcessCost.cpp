/*
 * Turns the text files of /proc into CPU seconds, wake-up counts and memory sizes, and draws the
 * moving picture. threadTimes gathers one entry per task directory, and processCpuSeconds sums
 * those entries. The figures are running totals, so a caller takes two readings and subtracts. The
 * painter shares nothing with the readers: it opens its own X connection and loops until its
 * process is killed.
 */
#include "ProcessCost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "model/RgbColor.h"

// After the project headers: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>

namespace luxa::bench {
namespace {

// Nanoseconds on a CPU of one task (/proc/.../schedstat), or its utime + stime in
// clock ticks when schedstat is missing.
double taskCpuSeconds(const std::string& taskDir) {
    std::ifstream schedstat(taskDir + "/schedstat");
    double ns = 0;
    if (schedstat >> ns) return ns / 1e9;
    std::ifstream stat(taskDir + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may itself hold spaces or brackets, so fields are counted from the last
    // bracket. Two characters on is field 3, the state, which is why the loop starts at 3. With
    // 100 ticks a second, utime 250 and stime 50 give 3 s.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) stime = std::atof(field.c_str());
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

long statusValue(const std::string& statusPath, const std::string& key) {
    std::ifstream in(statusPath);
    std::string line;
    while (std::getline(in, line)) {
        // The key must open the line: "voluntary_ctxt_switches:" would otherwise also match inside
        // "nonvoluntary_ctxt_switches:". atol skips the blanks after the key and stops at a unit
        // such as kB. A missing file or key gives -1.
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    }
    return -1;
}

}  // namespace

std::map<long, TaskTime> threadTimes(pid_t pid) {
    std::map<long, TaskTime> out;
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(base.c_str());
    if (dir == nullptr) return out;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = base + "/" + entry->d_name;
        // A thread can end between the listing and these reads; its entry then has an empty name,
        // 0 seconds and -1 wake-ups.
        out[std::atol(entry->d_name)] = TaskTime{readFirstLine(task + "/comm"), taskCpuSeconds(task),
                                                 statusValue(task + "/status", "voluntary_ctxt_switches:")};
    }
    closedir(dir);
    return out;
}

// Counts the threads alive at the call; the time of those that have ended is not in the sum.
double processCpuSeconds(pid_t pid) {
    double sum = 0;
    for (const auto& [tid, t] : threadTimes(pid)) sum += t.seconds;
    return sum;
}

pid_t findProcess(const std::string& name, pid_t parent) {
    DIR* dir = opendir("/proc");
    if (dir == nullptr) return -1;
    pid_t found = -1;
    while (dirent* entry = readdir(dir)) {
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        // Entries that are not processes, such as "meminfo", become 0 in atol and are skipped
        // here.
        if (pid <= 0) continue;
        const std::string stat = readFirstLine("/proc/" + std::to_string(pid) + "/stat");
        const auto open = stat.find('(');
        const auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) continue;
        const std::string command = stat.substr(open + 1, close - open - 1);
        // In "123 (Xvfb) S 77" the parent's pid starts four characters after the closing bracket.
        // The kernel cuts the command name to 15 characters, so a longer `name` finds nothing.
        const long ppid = std::atol(stat.c_str() + close + 4);  // after ") S "
        if (command == name && ppid == static_cast<long>(parent)) {
            found = pid;
            break;
        }
    }
    closedir(dir);
    return found;
}

pid_t findChildNamed(const std::string& name) { return findProcess(name, getpid()); }

long residentKb() { return statusValue("/proc/self/status", "VmRSS:"); }
long peakResidentKb() { return statusValue("/proc/self/status", "VmHWM:"); }

void runPainter(int fps, bool middleBlock) {
    Display* display = XOpenDisplay(nullptr);
    // _exit leaves the forked child without running the exit handlers or flushing the stdio
    // buffers it inherited from the parent.
    if (display == nullptr) _exit(1);
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    GC gc = XCreateGC(display, root, 0, nullptr);
    const int w = DisplayWidth(display, screen);
    const int h = DisplayHeight(display, screen);
    const struct {
        int x, y, w, h;
    } regions[] = {{0, 0, w / 3, h / 6},         {w / 3, 0, w / 3, h / 6},         {2 * w / 3, 0, w / 3, h / 6},
                   {0, h / 6, w / 6, 2 * h / 3}, {5 * w / 6, h / 6, w / 6, 2 * h / 3}, {0, 5 * h / 6, w / 3, h / 6},
                   {w / 3, 5 * h / 6, w / 3, h / 6}, {2 * w / 3, 5 * h / 6, w / 3, h / 6}};
    for (long frame = 0;; ++frame) {
        int i = 0;
        for (const auto& r : regions) {
            // Eight regions 45 degrees apart spread over the whole hue circle. Each frame turns
            // them by 3 degrees, so the colours repeat after 120 frames.
            const double hue = std::fmod(static_cast<double>(frame) * 3.0 + i * 45.0, 360.0);
            const auto c = model::RgbColor::fromHsv(hue, 0.8, 0.9);
            // The pixel is packed as 0xRRGGBB, which needs a TrueColor visual with that layout.
            XSetForeground(display, gc, (static_cast<unsigned long>(c.r) << 16) |
                                            (static_cast<unsigned long>(c.g) << 8) | static_cast<unsigned long>(c.b));
            XFillRectangle(display, root, gc, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
            ++i;
        }
        if (middleBlock) {
            // A block crossing the middle, which no capture area reads.
            const int x = static_cast<int>((frame * 16) % (w / 2)) + w / 6;
            XSetForeground(display, gc, 0x202020);
            // The block moves 16 pixels a frame, so a grey strip of that width covers what it just
            // left. On a screen 1920 wide, frame 10 puts x at 160 + 320 = 480.
            XFillRectangle(display, root, gc, x - 16, h / 3, 16, h / 3);
            XSetForeground(display, gc, 0xc0a040);
            XFillRectangle(display, root, gc, x, h / 3, 160, h / 3);
        }
        // Sends the buffered requests and waits until the server has handled them, so frames
        // cannot pile up. The sleep comes on top of that time: 25 fps sleeps 40 ms, making the
        // real rate slightly lower. An fps of 0 or less counts as 1, which avoids a division by
        // zero.
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / std::max(1, fps)));
    }
}

}  // namespace luxa::bench
