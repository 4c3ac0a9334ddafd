#include "device/PortConnection.h"

namespace luxa::device {

PortConnection::PortConnection(ComPort& port, Scheduler& scheduler) : port_(port) {
    // The beat starts now; the timer itself runs only while frames wait.
    writeTimer_.start(scheduler, kWriteTick, [this] { writeTick(); });
    writeTimer_.stop();
}

PortConnection::~PortConnection() {
    if (ownsOpenPort_ && port_.opened()) port_.closePort();
}

bool PortConnection::enqueue(Bytes bytes, bool mustSend) {
    const bool queued = queue_.enqueue(std::move(bytes), mustSend);
    writeTimer_.resume();
    return queued;
}

void PortConnection::writeTick() {
    if (auto item = queue_.takeNext()) {
        port_.writeFrame(item->bytes, item->mustSend);
    } else {
        // Stopped only after a beat with nothing to write: while colour frames come
        // every sender tick the timer simply keeps running.
        writeTimer_.stop();
    }
}

int PortConnection::writeAllWaiting(const LineFree& lineFree) {
    int written = 0;
    while (!queue_.empty() && port_.opened()) {
        if (!lineFree(port_)) break;
        const auto item = queue_.takeNext();
        // Past the write check: the wait above already spaces the frames, and
        // a frame dropped now would never be sent.
        port_.writeFrame(item->bytes, true);
        ++written;
    }
    return written;
}

void PortConnection::openPort() {
    assembler_.reset();
    port_.openPort();
    ownsOpenPort_ = true;
}

void PortConnection::listen(ComPort::DataCallback callback) { port_.listenReads(std::move(callback)); }

void PortConnection::close() {
    writeTimer_.reset();
    replies_.timer.reset();
    replies_.items.clear();
    if (port_.opened()) port_.closePort();
    ownsOpenPort_ = false;
}

}  // namespace luxa::device
