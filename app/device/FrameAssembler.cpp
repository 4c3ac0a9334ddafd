/*
 * Keeps the unread tail of a port's bytes in one buffer and cuts whole frames from its front. Each
 * pass of the loop in feed first aligns the buffer to a frame start, then waits, skips, fails or
 * takes one frame, until too few bytes are left.
 */
#include "device/FrameAssembler.h"

#include <algorithm>

namespace luxa::device {

void FrameAssembler::skipToFrameStart(Result& result) {
    // The first AA followed by 55, or a lone AA at the very end (its 55 may come next).
    std::size_t i = 0;
    for (; i < buffer_.size(); ++i) {
        if (buffer_[i] != kFrameStart0) continue;
        if (i + 1 == buffer_.size() || buffer_[i + 1] == kFrameStart1) break;
    }
    if (i > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(i));
        result.skippedBytes += i;
    }
}

FrameAssembler::Result FrameAssembler::feed(ByteView chunk, MonotonicTime now) {
    Result result;
    // Tested before the new bytes are added, so they are never joined to a stale tail.
    if (!buffer_.empty() && now - lastBytesAt_ > kIdleTimeout) {
        buffer_.clear();
        result.droppedStaleTail = true;
    }
    if (!chunk.empty()) {
        buffer_.insert(buffer_.end(), chunk.begin(), chunk.end());
        lastBytesAt_ = now;
    }

    for (;;) {
        skipToFrameStart(result);
        if (buffer_.size() < kPayloadOffset) break;  // wait for the length field
        // The length field is big-endian: bytes 01 02 give 1 x 256 + 2 = 258, plus the overhead.
        const std::size_t length = static_cast<std::size_t>(buffer_[3]) * 256 + buffer_[4] + kFrameOverhead;
        if (length > kMaxFrameBytes) {
            buffer_.erase(buffer_.begin(), buffer_.begin() + 2);
            result.skippedBytes += 2;
            continue;
        }
        if (buffer_.size() < length) break;  // wait for the rest
        if (buffer_[length - 2] != kFrameEnd0 || buffer_[length - 1] != kFrameEnd1) {
            result.badFrame = true;
            // Whatever followed the bad frame goes too; frames completed earlier in this feed stay
            // in the result.
            buffer_.clear();
            break;
        }
        Bytes frame(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
        if (std::find(result.frames.begin(), result.frames.end(), frame) == result.frames.end()) {
            result.frames.push_back(std::move(frame));
        }
    }
    return result;
}

}  // namespace luxa::device
