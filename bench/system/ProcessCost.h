#pragma once
// What processes and their threads cost the machine, read from /proc, and the
// moving picture the system benchmarks paint on their X server.

#include <map>
#include <string>

#include <sys/types.h>

namespace luxa::bench {

struct TaskTime {
    std::string name;
    double seconds = 0;      // on a CPU
    long wakeUps = 0;        // voluntary context switches: each sleep ends in a wake-up
};

// Every thread of a process, by thread id.
std::map<long, TaskTime> threadTimes(pid_t pid);
double processCpuSeconds(pid_t pid);
// A child of this process named `name` (e.g. "Xvfb"), or -1.
pid_t findChildNamed(const std::string& name);
// A process whose command name is `name` and whose parent is `parent`, or -1.
pid_t findProcess(const std::string& name, pid_t parent);
// The resident and the peak resident memory of this process, in kB.
long residentKb();
long peakResidentKb();

// Paints the edge regions of $DISPLAY, and with `middleBlock` a block crossing the
// middle, with colours that move round the hue circle, `fps` times a second, until
// killed. (Without the block, a window in the middle does not change what the X
// server spends on the picture.) Run it in a child process made before any thread.
[[noreturn]] void runPainter(int fps, bool middleBlock = true);

}  // namespace luxa::bench
