#include "device/PortConnection.h"

namespace luxa::device {

PortConnection::PortConnection(ComPort& port, Scheduler& scheduler)
    : port_(port), writeTimer_(scheduler, scheduler.every(kWriteTick, [this] { writeTick(); })) {}

PortConnection::~PortConnection() {
    if (ownsOpenPort_ && port_.opened()) port_.closePort();
}

bool PortConnection::enqueue(Bytes bytes, bool mustSend) { return queue_.enqueue(std::move(bytes), mustSend); }

void PortConnection::writeTick() {
    if (auto item = queue_.takeNext()) port_.writeFrame(item->bytes, item->mustSend);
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
