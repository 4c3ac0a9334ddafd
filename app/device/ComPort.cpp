/*
 * Keeps one serial line behind each port object and reads it from a scheduler timer. openPort
 * obtains the line, listenReads starts the timer that runs poll, and closePort drops both. Whether
 * line_ is set decides if the port counts as open, so poll and the write methods test it before
 * use.
 */
#include "device/ComPort.h"

namespace luxa::device {

ComPort::ComPort(std::string portName, Scheduler& scheduler, Opener opener)
    : portName_(std::move(portName)), scheduler_(scheduler), opener_(std::move(opener)) {}

ComPort::~ComPort() { closePort(); }

void ComPort::openPort() {
    if (opened()) throw serial::SerialError("Port has been opened");
    line_ = opener_(portName_);
    if (!line_) throw serial::SerialError("Open port failed, error is 0");
}

void ComPort::closePort() {
    // The callback stays stored, but after a reopen the port is read again once listenReads is
    // called.
    readLoop_.reset();
    line_.reset();
}

void ComPort::listenReads(DataCallback callback) {
    callback_ = std::make_shared<DataCallback>(std::move(callback));
    if (opened() && !readLoop_.isActive()) {
        readLoop_ = ScopedTimer(scheduler_, scheduler_.every(kReadPoll, [this] { poll(); }));
    }
}

void ComPort::poll() {
    for (int i = 0; i < kMaxReadsPerPoll && line_; ++i) {
        const Bytes chunk = line_->read(kReadSize);
        if (chunk.empty()) break;
        // The callback may close the port or replace itself; keep this one alive.
        const std::shared_ptr<DataCallback> callback = callback_;
        if (callback && *callback) (*callback)(chunk);
        // A 100-byte chunk ends the poll here, while a full 255-byte one leads to another read.
        if (chunk.size() < kReadSize) break;  // drained
    }
}

bool ComPort::writeFrame(ByteView bytes, bool mustSend) {
    const MonotonicTime now = scheduler_.now();
    const bool checkPassed = !lastWriteCheck_ || now - *lastWriteCheck_ >= kWriteCheckGap;
    // With optional frames at 0, 20 and 40 ms, the last two are both dropped, because 40 is
    // measured from 20.
    lastWriteCheck_ = now;
    if (!checkPassed && !mustSend) return false;
    if (!line_) return false;
    return line_->write(bytes);
}

bool ComPort::finishWrites() { return !line_ || line_->finishWrites(); }

ComPortCache::ComPortCache(Scheduler& scheduler, ComPort::Opener opener)
    : scheduler_(scheduler), opener_(std::move(opener)) {}

ComPort& ComPortCache::forName(const std::string& portName) {
    auto& slot = ports_[portName];
    if (!slot) slot = std::make_unique<ComPort>(portName, scheduler_, opener_);
    return *slot;
}

}  // namespace luxa::device
