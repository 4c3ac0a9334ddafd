// Feeds arbitrary bytes, cut into arbitrary reads at arbitrary times, to the frame
// reassembler, and every frame it hands out (and the raw input) to the frame check
// and the reply decoders.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "device/FrameAssembler.h"
#include "device/WireProtocol.h"

using namespace luxa::device;

namespace {

void decodeAll(ByteView frame) {
    const int code = validateFrame(frame);
    const ByteView payload = framePayload(frame);
    if (code < 0 && !payload.empty()) std::abort();
    if (code >= 0 && payload.size() + kFrameOverhead > frame.size()) std::abort();
    if (auto id = decodeIdentifyReply(frame)) {
        if (id->company < 0 || id->company >= kCompanyCount) std::abort();
        if (id->direction < 0 || id->direction >= kDirectionCount) std::abort();
        (void)isCompatibleDevice(*id);
    }
    (void)decodeResultReply(frame);
    if (auto scan = decodeScanResult(frame)) {
        if (scan->entries.size() * 8 + 2 > payload.size()) std::abort();
    }
    if (auto list = decodeDeviceList(frame)) {
        if (list->entries.size() * 6 + 1 > payload.size()) std::abort();
    }
    (void)decodeAddressReply(frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    decodeAll(input);

    // Each control byte picks the next read's length (1..64) and the pause before it.
    FrameAssembler assembler;
    luxa::MonotonicTime now{};
    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t control = data[pos++];
        const std::size_t length = std::min<std::size_t>((control & 0x3F) + 1, size - pos);
        now += luxa::Millis((control >> 6) * 600);
        const auto result = assembler.feed(input.subspan(pos, length), now);
        pos += length;
        for (const Bytes& frame : result.frames) {
            if (validateFrame(frame) < 0 || frame.size() > FrameAssembler::kMaxFrameBytes) std::abort();
            decodeAll(frame);
        }
        if (assembler.pendingBytes() > FrameAssembler::kMaxFrameBytes + 64) std::abort();
    }
    return 0;
}
