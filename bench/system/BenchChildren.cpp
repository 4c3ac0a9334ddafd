/*
 * Forks helper processes and leaves each child's pid in the caller's ChildGuard, which must
 * therefore outlive the measuring. The bars' child reports its port paths over a pipe and then
 * idles; the painter's child goes straight into its drawing loop. The parent meanwhile turns its
 * own Qt loop through runEvents.
 */
#include "BenchChildren.h"

#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "DeviceSimulator.h"
#include "ProcessCost.h"

namespace luxa::bench {

namespace {

// The bars' process: their paths go back through `out`, one a line, then an empty line.
[[noreturn]] void runBars(int count, int out) {
    std::vector<std::unique_ptr<devsim::DeviceSimulator>> bars;
    std::string paths;
    for (int i = 0; i < count; ++i) {
        bars.push_back(std::make_unique<devsim::DeviceSimulator>(devsim::DeviceProfile::lightBar(2)));
        bars.back()->runInBackground();
        paths += bars.back()->portPath() + "\n";
    }
    paths += "\n";
    if (write(out, paths.data(), paths.size()) < 0) _exit(1);
    close(out);
    // A handled signal makes pause return, hence the loop; leaving it would destroy the
    // simulators.
    for (;;) pause();
}

}  // namespace

ChildGuard::~ChildGuard() {
    // kill with -1 would signal every process it may reach, so a guard without a child does
    // nothing.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::vector<std::string> startSimulatedBars(int count, ChildGuard& child) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    child.pid = fork();
    if (child.pid == 0) {
        close(fds[0]);
        runBars(count, fds[1]);
    }
    // While the parent holds a write end, read never sees end of file, and a child that died early
    // would hang the loop below.
    close(fds[1]);
    if (child.pid < 0) {
        close(fds[0]);
        return {};
    }
    std::vector<std::string> paths;
    std::string line;
    char c = 0;
    while (read(fds[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.empty()) break;
        paths.push_back(line);
        line.clear();
    }
    close(fds[0]);
    return paths;
}

void startPainter(int fps, bool middleBlock, ChildGuard& child) {
    child.pid = fork();
    if (child.pid == 0) runPainter(fps, middleBlock);
}

void runEvents(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(span.count()), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace luxa::bench
