// The main thread's wait for the killed workers at the exit: a worker that is
// still running at the deadline is reported and the process ends at once with
// the exit's code, without running the static destructors under that worker.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>

#include "device/QtWorkerRuntime.h"
#include "device/WorkerRegistry.h"
#include "shell/WorkerJoin.h"
#include "time/QtScheduler.h"

namespace luxa::shell::test {
namespace {

using namespace std::chrono_literals;

// A worker whose thread never gets to its event loop, so its kill never lands.
class StuckWorker final : public device::WorkerThread {
public:
    StuckWorker() : WorkerThread("StuckWorker") {}
    std::unique_ptr<WorkerThread> clone() const override { return std::make_unique<StuckWorker>(*this); }

protected:
    void startTask() override {
        for (;;) QThread::msleep(10);
    }
};

// Static destructors of the program would run after it: the exit code shows it.
struct EndsWithThreeWhenDestroyed {
    ~EndsWithThreeWhenDestroyed() { std::_Exit(3); }
};

void exitWithAStuckWorker() {
    int argc = 0;
    static QCoreApplication app(argc, nullptr);
    static QtScheduler scheduler;
    static device::QtWorkerRuntime runtime;
    static device::WorkerRegistry registry(scheduler, runtime);
    static EndsWithThreeWhenDestroyed guard;  // made last, so it would be destroyed first
    registry.registerWorker(std::make_unique<StuckWorker>());
    registry.killAllWorkers();
    joinWorkersOrEndProcess(runtime, 100ms, 0);
    std::_Exit(4);  // not reached: the join ends the process
}

TEST(WorkerJoin, AWorkerStillRunningAtTheDeadlineIsReportedAndTheProcessEndsWithoutStaticDestructors) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithAStuckWorker(), ::testing::ExitedWithCode(0),
                "Worker thread StuckWorker did not end within 100 ms of its kill");
}

}  // namespace
}  // namespace luxa::shell::test
