#pragma once
// One probed port of the device thread: the port, the frames waiting to be
// written to it, and the reassembly of what it answers.
//
// Writes: frames wait in the port's PortWriteQueue and leave one per 60 ms tick of
// the connection's own write timer, on a beat that starts with the connection
// and ends with close(). The timer stops at the first beat that finds the queue
// empty, so an idle port does not wake its thread; a frame queued then leaves on
// the next beat, as it would from a timer that never stopped. The queue keeps at most one colour frame waiting (the newest),
// so a port that falls behind never builds up a backlog of stale colours.
//
// Reads: every chunk of one connection goes through the same FrameAssembler, so a
// reply cut by a 255-byte read or by the 500 ms read poll is joined again.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "device/ComPort.h"
#include "device/FrameAssembler.h"
#include "device/PhasedTimer.h"
#include "device/WireProtocol.h"
#include "device/colour/FrameContents.h"
#include "device/colour/PortWriteQueue.h"
#include "time/Scheduler.h"

namespace luxa::device {

class PortConnection final : public FrameSink {
public:
    static constexpr Millis kWriteTick{60};

    // Starts the write beat at once. `port` and `scheduler` must outlive it.
    PortConnection(ComPort& port, Scheduler& scheduler);
    ~PortConnection() override;
    PortConnection(const PortConnection&) = delete;
    PortConnection& operator=(const PortConnection&) = delete;

    const std::string& portName() const override { return port_.portName(); }
    ComPort& port() { return port_; }

    // Always queued (see PortWriteQueue).
    bool enqueue(Bytes bytes, bool mustSend) override;
    // One frame from the head of the queue to the port; the port's answer is not
    // used (a dropped colour frame is overtaken by the next one).
    void writeTick();

    // The exit's last writes: every waiting frame goes to the port now, in queue
    // order, each only once `lineFree` says the line has taken the whole of the
    // one before (so no frame is cut by the next). `lineFree` waits for the line
    // and answers false when the time for it is up; the frames not written then
    // stay queued. Answers how many frames were written.
    using LineFree = std::function<bool(ComPort& port)>;
    int writeAllWaiting(const LineFree& lineFree);

    bool isOpened() const override { return port_.opened(); }
    // Throws serial::SerialError as ComPort::openPort.
    void openPort();
    void listen(ComPort::DataCallback callback);
    // Stops the write timer and closes the port when it is open. A connection
    // that goes away closes the port it opened, unless it closed it before.
    void close();
    // True while frames wait to be written (or until the beat that finds none).
    bool writeTimerActive() const { return writeTimer_.running(); }

    std::size_t queuedCount() const { return queue_.size(); }
    const PortWriteQueue& writeQueue() const { return queue_; }
    FrameAssembler& assembler() { return assembler_; }

    // Frames read but not applied yet, in arrival order, and the timer that
    // applies the next one (the link manager's receive path). An empty entry
    // stands for a broken frame: the connection closes when it is reached.
    struct ReplyQueue {
        std::deque<std::optional<Bytes>> items;
        ScopedTimer timer;
    };
    ReplyQueue& replies() { return replies_; }

private:
    ComPort& port_;
    PortWriteQueue queue_;
    PhasedTimer writeTimer_;
    FrameAssembler assembler_;
    ReplyQueue replies_;
    bool ownsOpenPort_ = false;
};

}  // namespace luxa::device
