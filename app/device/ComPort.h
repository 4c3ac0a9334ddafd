#pragma once
// A serial port of the device thread: opened by name, polled for replies every
// 500 ms, written one frame at a time. It carries bytes; what they mean is the
// wire protocol's business.
//
// Write check: a frame that need not be sent is dropped when it would follow the
// previous write check by less than 30 ms, so colour frames never pile up behind
// a slow port. Every check moves the stamp, also one whose frame is then dropped
// and one for a frame that must be sent.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "device/WireProtocol.h"
#include "serial/SerialLine.h"
#include "time/Scheduler.h"

namespace luxa::device {

class ComPort {
public:
    using Opener = std::function<std::unique_ptr<serial::SerialLine>(const std::string& portName)>;
    using DataCallback = std::function<void(const Bytes& chunk)>;

    static constexpr Millis kReadPoll{500};
    static constexpr std::size_t kReadSize = 255;
    // A poll reads until the line is drained, but at most this many reads, so a
    // device that never stops talking cannot hold the thread.
    static constexpr int kMaxReadsPerPoll = 16;
    static constexpr Millis kWriteCheckGap{30};

    ComPort(std::string portName, Scheduler& scheduler, Opener opener = serial::openSerialLine);
    ~ComPort();
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    const std::string& portName() const { return portName_; }
    bool opened() const { return line_ != nullptr; }

    // Opens and configures the line. Throws serial::SerialError with the backend's
    // text, or "Port has been opened" when it is open already.
    void openPort();
    // Closes the line and ends the read loop. Safe when closed, and from inside the
    // data callback.
    void closePort();

    // `callback` receives every non-empty chunk (at most 255 bytes) read from now
    // on. Starts the read loop unless one runs for the open port; a later call only
    // replaces the callback.
    void listenReads(DataCallback callback);

    // Writes one frame or drops it (write check above). True when it went out whole.
    // A closed port writes nothing.
    bool writeFrame(ByteView bytes, bool mustSend);
    // Moves a partly written frame on without waiting; true when the line holds
    // nothing of earlier frames any more (always true when closed).
    bool finishWrites();

private:
    void poll();

    std::string portName_;
    Scheduler& scheduler_;
    Opener opener_;
    std::unique_ptr<serial::SerialLine> line_;
    std::shared_ptr<DataCallback> callback_;
    ScopedTimer readLoop_;
    std::optional<MonotonicTime> lastWriteCheck_;
};

// One ComPort per port name for the life of the device thread; the same object
// serves every later connection to that port.
class ComPortCache {
public:
    explicit ComPortCache(Scheduler& scheduler, ComPort::Opener opener = serial::openSerialLine);
    ComPort& forName(const std::string& portName);

private:
    Scheduler& scheduler_;
    ComPort::Opener opener_;
    std::map<std::string, std::unique_ptr<ComPort>> ports_;
};

}  // namespace luxa::device
