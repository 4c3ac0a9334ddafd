#include "device/PortConnection.h"

#include <algorithm>

namespace luxa::device {

PortConnection::PortConnection(ComPort& port, Scheduler& scheduler)
    : port_(port), writeTimer_(scheduler, scheduler.every(kWriteTick, [this] { writeTick(); })) {}

PortConnection::~PortConnection() {
    if (ownsOpenPort_ && port_.opened()) port_.closePort();
}

void PortConnection::enqueue(Bytes bytes, bool mustSend) {
    if (!mustSend) {
        const auto stale = std::find_if(queue_.begin(), queue_.end(), [](const PortWriteItem& item) { return !item.mustSend; });
        if (stale != queue_.end()) {
            stale->bytes = std::move(bytes);
            return;
        }
    }
    queue_.push_back(PortWriteItem{std::move(bytes), mustSend});
}

void PortConnection::writeTick() {
    if (queue_.empty()) return;
    const PortWriteItem item = std::move(queue_.front());
    queue_.pop_front();
    port_.writeFrame(item.bytes, item.mustSend);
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
