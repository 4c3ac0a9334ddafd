/*
 * Waits for the killed workers and, when some overrun the deadline, reports each by name and ends
 * the process.
 */
#include "shell/WorkerJoin.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/ErrorLog.h"
#include "model/store/FileWriter.h"

namespace luxa::shell {

void joinWorkersOrEndProcess(device::QtWorkerRuntime& runtime, Millis timeout, int exitCode) {
    const std::vector<std::string> running = runtime.waitForThreads(timeout);
    if (running.empty()) return;
    for (const std::string& name : running) {
        model::reportError("Worker thread " + name + " did not end within " + std::to_string(timeout.count()) +
                           " ms of its kill; the program ends without it");
    }
    endProcessNow(exitCode);
}

void endProcessNow(int exitCode) {
    // quick_exit flushes nothing itself, so the queued file writes and then the open C streams are
    // written out first.
    model::FileWriter::shared().flush();
    std::fflush(nullptr);
    std::quick_exit(exitCode);
}

}  // namespace luxa::shell
