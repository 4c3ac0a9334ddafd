#pragma once
// What the system benchmarks run beside the program, in processes of their own so
// their cost is not counted as LUXA's: simulated light bars and the moving
// picture. Start them before any thread of this process exists (they fork).

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace luxa::bench {

// A child process, killed and reaped when this goes.
struct ChildGuard {
    pid_t pid = -1;
    ChildGuard() = default;
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;
    ~ChildGuard();
};

// `count` simulated light bars in one child process; the paths of their ports,
// or fewer than `count` when they did not start.
std::vector<std::string> startSimulatedBars(int count, ChildGuard& child);
// runPainter (ProcessCost.h) in a child process.
void startPainter(int fps, bool middleBlock, ChildGuard& child);

// Runs the event loop for `span` without waking it for anything but the
// program's own work (the session's waits poll every 10 ms).
void runEvents(std::chrono::milliseconds span);

}  // namespace luxa::bench
