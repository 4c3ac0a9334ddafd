#pragma once
// The device thread's last writes at the exit, before it closes its ports.
//
// The exit asks for the lights off and kills the device thread 300 ms later. On a
// loaded machine the thread may reach the kill before its 60 ms write timers have
// written the lights-off frames, and a frame still queued when the port closes is
// lost: the lights would stay on. So the kill first writes every frame still
// waiting on each open connection, at once and in queue order, each only after the
// line has taken the whole of the one before, and lets the last one finish. A
// port that does not take its frames cannot hold the exit: the drain gives up at
// its deadline (kExitDrainBudget after it starts) and reports what was left.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/PortConnection.h"
#include "time/Scheduler.h"

namespace luxa::device {

inline constexpr Millis kExitDrainBudget{200};

struct DrainReport {
    int ports = 0;            // open connections drained
    int framesWritten = 0;    // frames handed to their lines
    int portsUnfinished = 0;  // ports whose frames did not all get out by the deadline
};

// Drains every open connection until `deadline` on `clock`. `idle` is called
// while a line is still busy with an earlier frame (the device thread sleeps a
// moment there); without it a busy line is not waited for.
DrainReport drainWriteQueues(const std::vector<std::shared_ptr<PortConnection>>& connections, const Clock& clock,
                             MonotonicTime deadline, const std::function<void()>& idle);

// The device thread's log line for a drain, e.g.
// "DeviceCommunicateThread: 2 frames written to 1 port before closing".
std::string describeDrain(const DrainReport& report);

}  // namespace luxa::device
