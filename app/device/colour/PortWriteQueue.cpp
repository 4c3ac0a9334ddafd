/*
 * Holds outgoing frames in a deque that enqueue fills at the back and writeTick empties from the
 * front, with colour frames merged on entry so that a search finds one at most.
 */
#include "device/colour/PortWriteQueue.h"

#include <algorithm>

namespace luxa::device {

bool PortWriteQueue::isColorFrame(ByteView bytes) {
    return bytes.size() > 2 && bytes[0] == kFrameStart0 && bytes[1] == kFrameStart1 && bytes[2] == command::kColor;
}

bool PortWriteQueue::enqueue(Bytes bytes, bool mustSend) {
    if (isColorFrame(bytes)) {
        const auto waiting =
            std::find_if(items_.begin(), items_.end(), [](const PortWriteItem& item) { return isColorFrame(item.bytes); });
        if (waiting != items_.end()) {
            waiting->bytes = std::move(bytes);
            waiting->mustSend = waiting->mustSend || mustSend;
            return true;
        }
    }
    items_.push_back(PortWriteItem{std::move(bytes), mustSend});
    return true;
}

std::optional<PortWriteItem> PortWriteQueue::takeNext() {
    if (items_.empty()) return std::nullopt;
    PortWriteItem item = std::move(items_.front());
    items_.pop_front();
    return item;
}

void PortWriteQueue::writeTick(const Writer& write) {
    auto item = takeNext();
    // The item has already left the queue and is owned here, so `write` can enqueue further frames
    // without disturbing the bytes it was given.
    if (item && write) write(item->bytes, item->mustSend);
}

}  // namespace luxa::device
