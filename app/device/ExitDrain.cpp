/*
 * Empties the write queues of the open connections, one connection after another. They share one
 * deadline, so a port that stays busy uses up time that later ports would have had. What got out
 * is tallied in a report, which describeDrain turns into a log line.
 */
#include "device/ExitDrain.h"

namespace luxa::device {

DrainReport drainWriteQueues(const std::vector<std::shared_ptr<PortConnection>>& connections, const Clock& clock,
                             MonotonicTime deadline, const std::function<void()>& idle) {
    const auto lineFree = [&](ComPort& port) {
        while (!port.finishWrites()) {
            // The line is tried before the clock is read, so a line that is already free still
            // takes its frame after the deadline.
            if (!idle || clock.now() >= deadline) return false;
            idle();
        }
        return true;
    };
    DrainReport report;
    for (const auto& connection : connections) {
        if (!connection || !connection->isOpened()) continue;
        ++report.ports;
        report.framesWritten += connection->writeAllWaiting(lineFree);
        // The last frame must be out whole before the port closes.
        const bool finished = connection->queuedCount() == 0 && lineFree(connection->port());
        if (!finished) ++report.portsUnfinished;
    }
    return report;
}

std::string describeDrain(const DrainReport& report) {
    // Adds the plural s: 1 gives "1 port", 0 gives "0 ports".
    auto counted = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    std::string text = "DeviceCommunicateThread: " + counted(report.framesWritten, "frame") + " written to " +
                       counted(report.ports, "port") + " before closing";
    if (report.portsUnfinished > 0) {
        text += "; " + counted(report.portsUnfinished, "port") + " did not take every frame in time";
    }
    return text;
}

}  // namespace luxa::device
