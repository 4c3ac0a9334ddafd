/*
 * Turns values into frames and frames into plain records. The builders assemble a payload and
 * leave header, length and trailer to buildFrame. The decoders compare the code from validateFrame
 * with the one they expect, take the payload through framePayload and check its size before
 * reading a field; a frame that does not fit gives no record. No state is kept between calls, so
 * the order of calls does not matter.
 */
#include "device/WireProtocol.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "model/Enums.h"

namespace luxa::device {

// The wire format keeps its own counts of the enumerations a device byte maps
// onto; they must follow the enumerations.
static_assert(kCompanyCount == static_cast<int>(model::EnumNames<model::CompanyEnum>::values.size()));
static_assert(kDirectionCount == static_cast<int>(model::EnumNames<model::LightEffectDirectionEnum>::values.size()));
static_assert(kColorKindCount == static_cast<int>(model::EnumNames<model::RgbwMultiLight>::values.size()));
// isCompatibleDevice compares a decoded index with this constant, so reordering the enumeration
// without it would change which devices are accepted.
static_assert(kExpectedCompany == static_cast<int>(model::CompanyEnum::tavrin));

namespace {

// Going through unsigned makes negative values wrap in a defined way: -1 becomes 255 and 256
// becomes 0.
std::uint8_t low8(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu); }

void appendAddress(Bytes& out, const DeviceAddress& address) {
    for (int b : address) out.push_back(low8(b));
}

// Reads payload byte `index`; the caller has checked that it exists.
int at(ByteView payload, std::size_t index) { return payload[index]; }

// With a count of 3, byte 2 stays 2 and byte 3 becomes 0. The byte comes from an unsigned payload,
// so it cannot be negative.
int enumIndex(int byte, int count) { return byte < count ? byte : 0; }

// The caller must have checked that six bytes exist from `offset` on.
DeviceAddress readAddress(ByteView payload, std::size_t offset) {
    DeviceAddress address{};
    for (std::size_t i = 0; i < address.size(); ++i) address[i] = at(payload, offset + i);
    return address;
}

// Reads bytes 3 and 4, so the caller must check the minimum size first. Length bytes 01 2C give 1
// * 256 + 44 + 7 = 307 bytes for the whole frame.
std::size_t declaredFrameLength(ByteView frame) {
    return static_cast<std::size_t>(frame[3]) * 256 + frame[4] + kFrameOverhead;
}

}  // namespace

Bytes buildFrame(std::uint8_t code, ByteView payload) {
    if (payload.size() > kMaxPayloadBytes) {
        throw std::length_error("frame payload of " + std::to_string(payload.size()) + " bytes does not fit a frame");
    }
    Bytes frame;
    frame.reserve(payload.size() + kFrameOverhead);
    frame.push_back(kFrameStart0);
    frame.push_back(kFrameStart1);
    frame.push_back(code);
    // High byte first: a payload of 300 bytes is written as 01 2C.
    frame.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
    frame.push_back(static_cast<std::uint8_t>(payload.size() & 0xFF));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(kFrameEnd0);
    frame.push_back(kFrameEnd1);
    return frame;
}

Bytes buildIdentifyFrame() { return buildFrame(command::kIdentify, {}); }
Bytes buildScanFrame() { return buildFrame(command::kScan, {}); }
Bytes buildQueryDeviceListFrame() { return buildFrame(command::kQueryDeviceList, {}); }

Bytes buildQueryMacFrame(int deviceIndex) {
    const Bytes payload{low8(deviceIndex)};
    return buildFrame(command::kQueryAddress, payload);
}

// The payload is 8 bytes: index, area and the six address bytes in array order, which makes a
// frame of 15 bytes.
Bytes buildChangeAreaFrame(int deviceIndex, int areaIndex, const DeviceAddress& address) {
    Bytes payload{low8(deviceIndex), low8(areaIndex)};
    appendAddress(payload, address);
    return buildFrame(command::kChangeArea, payload);
}

// The two forms differ in length: unbinding all sends a flag and six FF bytes, 7 in total, while a
// single unbind sends a flag, the index and the address, 8 in total.
Bytes buildUnbindFrame(bool all, int deviceIndex, const DeviceAddress& address) {
    Bytes payload;
    if (all) {
        payload = {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    } else {
        payload = {0x00, low8(deviceIndex)};
        appendAddress(payload, address);
    }
    return buildFrame(command::kUnbind, payload);
}

Bytes buildLightBarColorFrame(std::span<const WireColor> lamps) {
    Bytes payload;
    // 32 lamps give 1 + 96 = 97 payload bytes. The length field limits a frame to 21844 lamps
    // (65533 bytes); one more makes buildFrame throw.
    payload.reserve(1 + 3 * lamps.size());
    payload.push_back(0x00);
    for (const WireColor& c : lamps) {
        payload.push_back(low8(c.r));
        payload.push_back(low8(c.g));
        payload.push_back(low8(c.b));
    }
    return buildFrame(command::kColor, payload);
}

Bytes buildWirelessColorFrame(std::span<const WirelessColorSlot> subdevices, std::span<const WireColor> colors) {
    Bytes payload;
    payload.push_back(low8(static_cast<int>(std::min<std::size_t>(subdevices.size(), 0xFF))));
    // Runs on across all slots and is not reset per sub-device. With LED counts 2 and 3 and four
    // colours, the first slot takes colours 0 and 1, and the second announces 3 but carries only
    // colours 2 and 3.
    std::size_t next = 0;
    for (const WirelessColorSlot& slot : subdevices) {
        // Clamped rather than cut to 8 bits: a count of 300 would otherwise be announced as 44
        // while up to 300 colours followed.
        const int count = std::clamp(slot.ledCount, 0, 0xFF);
        payload.push_back(low8(slot.deviceIndex));
        payload.push_back(static_cast<std::uint8_t>(count));
        for (int k = 0; k < count && next < colors.size(); ++k, ++next) {
            payload.push_back(low8(colors[next].r));
            payload.push_back(low8(colors[next].g));
            payload.push_back(low8(colors[next].b));
        }
    }
    return buildFrame(command::kColor, payload);
}

// The order of the checks keeps every read inside the frame: the minimum size comes before the
// length bytes, and the declared length before the trailer it locates. Code 0 is valid, so callers
// must test for a negative result, not for zero.
int validateFrame(ByteView frame) {
    if (frame.size() < kFrameOverhead) return -1;
    const std::size_t length = declaredFrameLength(frame);
    if (frame.size() < length) return -1;
    if (frame[0] != kFrameStart0 || frame[1] != kFrameStart1) return -1;
    if (frame[length - 2] != kFrameEnd0 || frame[length - 1] != kFrameEnd1) return -1;
    return frame[2];
}

// The view points into the caller's frame and must not outlive it. An empty view can also mean a
// valid frame whose length field is 0.
ByteView framePayload(ByteView frame) {
    if (validateFrame(frame) < 0) return {};
    return frame.subspan(kPayloadOffset, declaredFrameLength(frame) - kFrameOverhead);
}

IdentifyKind identifyKindOf(int productType) {
    if (productType == 4 || productType == 8) return IdentifyKind::wirelessSubdevice;
    if (productType == 10) return IdentifyKind::wirelessManager;
    return IdentifyKind::lightBar;
}

std::optional<IdentifyRecord> decodeIdentifyReply(ByteView frame) {
    if (validateFrame(frame) != reply::kIdentify) return std::nullopt;
    const ByteView p = framePayload(frame);
    if (p.empty()) return std::nullopt;

    IdentifyRecord record;
    record.productType = at(p, 0);
    record.kind = identifyKindOf(record.productType);
    switch (record.kind) {
        case IdentifyKind::wirelessSubdevice:
            // Only the type is read, so company keeps its default 0, which isCompatibleDevice does
            // not accept.
            return record;
        case IdentifyKind::wirelessManager:
            if (p.size() < 2) return std::nullopt;
            record.company = enumIndex(at(p, 1), kCompanyCount);
            return record;
        case IdentifyKind::lightBar:
            break;
    }
    // Light bar: type, direction, company, colour kind, three gains, reversal and
    // the five side counts.
    if (p.size() < 13) return std::nullopt;
    record.direction = enumIndex(at(p, 1), kDirectionCount);
    record.company = enumIndex(at(p, 2), kCompanyCount);
    record.colorKind = enumIndex(at(p, 3), kColorKindCount);
    // Gains arrive in hundredths: byte 45 becomes 0.45. There is no upper cap, so 255 becomes
    // 2.55.
    record.redGain = at(p, 4) / 100.0;
    record.greenGain = at(p, 5) / 100.0;
    record.blueGain = at(p, 6) / 100.0;
    // Only the value 1 means reversed; any other byte reads as false.
    record.leftRightReversal = at(p, 7) == 1;
    record.leftBottom = at(p, 8);
    record.rightBottom = at(p, 9);
    record.right = at(p, 10);
    record.top = at(p, 11);
    record.left = at(p, 12);
    // The total is derived, not sent: sides of 4, 4, 6, 12 and 6 give 32.
    record.ledCount = record.leftBottom + record.rightBottom + record.right + record.top + record.left;
    return record;
}

// decodeIdentifyReply maps an unknown company byte to 0, so such a device is turned away as well.
bool isCompatibleDevice(const IdentifyRecord& record) { return record.company == kExpectedCompany; }

std::optional<int> decodeResultReply(ByteView frame) {
    if (validateFrame(frame) != reply::kResult) return std::nullopt;
    const ByteView p = framePayload(frame);
    if (p.empty()) return std::nullopt;
    return at(p, 0);
}

std::optional<EntryList<ScanEntry>> decodeScanResult(ByteView frame) {
    constexpr std::size_t kEntryBytes = 8;
    constexpr std::size_t kFirstEntry = 2;
    if (validateFrame(frame) != reply::kScanResult) return std::nullopt;
    const ByteView p = framePayload(frame);
    if (p.size() < kFirstEntry) return std::nullopt;
    const std::size_t count = at(p, 1);
    EntryList<ScanEntry> list;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = kFirstEntry + kEntryBytes * i;
        // Tested before any byte of the entry is read. With a count of 3 and a 20-byte payload,
        // the entries at 2 and 10 fit, but the third would end at 26, so two entries come back
        // marked incomplete.
        if (offset + kEntryBytes > p.size()) {
            list.complete = false;
            break;
        }
        list.entries.push_back(ScanEntry{at(p, offset), at(p, offset + 1), readAddress(p, offset + 2)});
    }
    return list;
}

std::optional<EntryList<DeviceListEntry>> decodeDeviceList(ByteView frame) {
    constexpr std::size_t kEntryBytes = 6;
    constexpr std::size_t kFirstEntry = 1;
    if (validateFrame(frame) != reply::kDeviceList) return std::nullopt;
    const ByteView p = framePayload(frame);
    if (p.size() < kFirstEntry) return std::nullopt;
    // A count of 0 gives an empty but complete list, which differs from the missing result for a
    // frame of another kind.
    const std::size_t count = at(p, 0);
    EntryList<DeviceListEntry> list;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = kFirstEntry + kEntryBytes * i;
        // All six bytes must be there, even though the last one is not read: a count of 2 needs 1
        // + 12 = 13 payload bytes.
        if (offset + kEntryBytes > p.size()) {
            list.complete = false;
            break;
        }
        // Entry: type, index, area, (unused), battery, (unused).
        list.entries.push_back(DeviceListEntry{at(p, offset), at(p, offset + 1), at(p, offset + 2), at(p, offset + 4)});
    }
    return list;
}

std::optional<AddressReply> decodeAddressReply(ByteView frame) {
    if (validateFrame(frame) != reply::kAddress) return std::nullopt;
    const ByteView p = framePayload(frame);
    // One index byte and six address bytes; anything after them is ignored.
    if (p.size() < 7) return std::nullopt;
    return AddressReply{at(p, 0), readAddress(p, 1)};
}

std::string resultLogText(int resultCode, int pageCode) {
    return "F--Result=" + std::to_string(resultCode) + " --pageCode==" + std::to_string(pageCode);
}

std::string toHex(ByteView bytes) {
    std::string text;
    text.reserve(bytes.size() * 3);
    // Room for two digits and the terminating zero that snprintf writes.
    char buf[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (i != 0) text.push_back(' ');
        text += buf;
    }
    return text;
}

}  // namespace luxa::device
