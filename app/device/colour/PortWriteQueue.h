#pragma once
// The frames waiting for one serial port. The device thread's 60 ms write timer
// of the port's connection takes one frame per tick (writeTick).
//
// The queue never grows behind a slow port: at most one colour frame waits at a
// time. A new colour frame replaces the one still waiting, in its place, so the
// newest colours are written next and a burst of requests never turns into a
// backlog. Command frames (identify, scan, queries, area change, unbind) keep
// their order and are never dropped or replaced. A replaced lights-off frame
// hands its mustSend on to the frame that replaces it.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include "device/WireProtocol.h"

namespace luxa::device {

struct PortWriteItem {
    Bytes bytes;
    bool mustSend = false;
};

class PortWriteQueue {
public:
    using Writer = std::function<bool(ByteView bytes, bool mustSend)>;

    // Colour frames (code 0x01) replace a waiting colour frame; anything else is
    // appended. Always true: a frame handed in is written unless a newer colour
    // frame overtakes it.
    bool enqueue(Bytes bytes, bool mustSend);
    // The first waiting frame, removed from the queue.
    std::optional<PortWriteItem> takeNext();
    // One write tick: the first waiting frame goes to `write` (its answer is not
    // looked at). Nothing when the queue is empty.
    void writeTick(const Writer& write);

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    static bool isColorFrame(ByteView bytes);

private:
    std::deque<PortWriteItem> items_;
};

}  // namespace luxa::device
