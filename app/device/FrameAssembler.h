#pragma once
// Cuts the bytes read from one port into whole frames.
//
// A reply can arrive in pieces (a read fetches at most 255 bytes, and a reply may
// straddle two read polls), so each connection keeps one assembler that carries
// the unfinished tail of its data over to the next read:
//   - bytes before an "AA 55" start are skipped (line noise, a half frame left over
//     from before the port was opened);
//   - a frame whose declared length is larger than any reply can be is not a frame
//     start: its two start bytes are skipped and the search goes on;
//   - an incomplete frame waits for the rest, but only while more bytes keep
//     coming: after `idleTimeout` without new bytes the tail is thrown away;
//   - a complete frame whose last two bytes are not "0D 0A" is a broken link: the
//     result says so and the caller closes the port.
// Identical frames completed by the same read are handed out once.

#include <chrono>
#include <cstddef>
#include <vector>

#include "device/WireProtocol.h"
#include "time/Scheduler.h"

namespace luxa::device {

class FrameAssembler {
public:
    // The largest reply is a scan result with 255 entries (2 + 8 x 255 payload
    // bytes); anything declaring more than this is not a reply.
    static constexpr std::size_t kMaxFrameBytes = 4096;
    // Three read polls without a byte: the rest of the frame is not coming.
    static constexpr Millis kIdleTimeout{1500};

    struct Result {
        std::vector<Bytes> frames;      // well-formed frames, in arrival order
        bool badFrame = false;          // a complete frame had a wrong trailer
        std::size_t skippedBytes = 0;   // noise thrown away by this feed
        bool droppedStaleTail = false;  // an unfinished frame timed out before this feed
    };

    // Adds one read's bytes, received at `now`, and returns what they completed.
    // After a bad frame the assembler starts afresh.
    Result feed(ByteView chunk, MonotonicTime now);

    void reset() { buffer_.clear(); }
    std::size_t pendingBytes() const { return buffer_.size(); }

private:
    void skipToFrameStart(Result& result);

    Bytes buffer_;
    MonotonicTime lastBytesAt_{};
};

}  // namespace luxa::device
