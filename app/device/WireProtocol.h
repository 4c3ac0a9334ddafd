#pragma once
// The light wire protocol: every frame LUXA sends to a light bar or a wireless
// manager, and every reply it understands, as pure functions from values to bytes
// and back.
//
// Frame layout (requests and replies alike):
//
//   AA 55 <code> <n high> <n low> <payload: n bytes> 0D 0A
//
// n counts the payload only and is big-endian; a frame is n + 7 bytes. There is no
// checksum, escaping or sequence number: a reply belongs to the port it came on.
// Every value written into a frame is reduced to its low 8 bits.
//
// Nothing here knows about ports, timers or product models: the decoders return
// plain records and the device thread turns them into models.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace luxa::device {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// A sub-device's six-byte radio address, one byte per entry.
using DeviceAddress = std::array<int, 6>;

inline constexpr std::uint8_t kFrameStart0 = 0xAA;
inline constexpr std::uint8_t kFrameStart1 = 0x55;
inline constexpr std::uint8_t kFrameEnd0 = 0x0D;
inline constexpr std::uint8_t kFrameEnd1 = 0x0A;
// Header (start, code, length) plus trailer.
inline constexpr std::size_t kFrameOverhead = 7;
inline constexpr std::size_t kPayloadOffset = 5;
inline constexpr std::size_t kMaxPayloadBytes = 0xFFFF;

// Command codes LUXA sends.
namespace command {
inline constexpr std::uint8_t kIdentify = 0x00;
inline constexpr std::uint8_t kColor = 0x01;
inline constexpr std::uint8_t kScan = 0x03;
inline constexpr std::uint8_t kQueryDeviceList = 0x04;
inline constexpr std::uint8_t kChangeArea = 0x05;
inline constexpr std::uint8_t kUnbind = 0x06;
inline constexpr std::uint8_t kQueryAddress = 0x07;
}  // namespace command

// Reply codes LUXA acts on; every other code is ignored.
namespace reply {
inline constexpr std::uint8_t kIdentify = 0x00;
inline constexpr std::uint8_t kResult = 0x02;
inline constexpr std::uint8_t kScanResult = 0x03;
inline constexpr std::uint8_t kDeviceList = 0x04;
inline constexpr std::uint8_t kAreaChangeDone = 0x05;
inline constexpr std::uint8_t kAddress = 0x07;
inline constexpr std::uint8_t kAreaChangeFailed = 0x08;
}  // namespace reply

// The company value a compatible device reports in its identify reply: that of
// CompanyEnum.tavrin. Devices of any other company are not driven.
inline constexpr int kExpectedCompany = 1;

// Number of values of the enumerations a device byte is mapped onto (by index,
// the first value for a byte out of range).
inline constexpr int kCompanyCount = 2;     // CompanyEnum: common, tavrin
inline constexpr int kDirectionCount = 33;  // LightEffectDirectionEnum: all .. rightOrderLeftReversal
inline constexpr int kColorKindCount = 3;   // RgbwMultiLight: rgb, rgbw, rgbcw

// One lamp's colour as it goes on the wire; each channel is reduced to 8 bits.
struct WireColor {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A bound sub-device's slot in a wireless manager's colour frame.
struct WirelessColorSlot {
    int deviceIndex = 0;
    int ledCount = 0;
};

// ---- frames LUXA sends ------------------------------------------------------

// Any frame: header, payload, trailer. Throws std::length_error when the payload
// does not fit the 16-bit length field (the frame could not be parsed by the device).
Bytes buildFrame(std::uint8_t code, ByteView payload);

Bytes buildIdentifyFrame();         // AA 55 00 00 00 0D 0A
Bytes buildScanFrame();             // AA 55 03 00 00 0D 0A
Bytes buildQueryDeviceListFrame();  // AA 55 04 00 00 0D 0A
Bytes buildQueryMacFrame(int deviceIndex);
Bytes buildChangeAreaFrame(int deviceIndex, int areaIndex, const DeviceAddress& address);
// all: unbind every sub-device (index and address are not used); otherwise the one
// sub-device with that index and address.
Bytes buildUnbindFrame(bool all, int deviceIndex, const DeviceAddress& address);

// Colour frame of a light bar: 0x00, then r, g, b of every lamp in lamp order.
Bytes buildLightBarColorFrame(std::span<const WireColor> lamps);

// Colour frame of a wireless manager: the number of sub-devices, then per
// sub-device its index, its LED count and that many colours, taken one after the
// other from `colors`. When the colours run out, the current sub-device carries
// fewer colours than its count says and the rest carry none; the length field
// counts the bytes actually written. A count outside 0..255 is clamped so the count
// byte always matches the colours that follow it.
Bytes buildWirelessColorFrame(std::span<const WirelessColorSlot> subdevices, std::span<const WireColor> colors);

// ---- frames LUXA receives ---------------------------------------------------

// The command code of a well-formed frame (start bytes, length field, trailer),
// or -1. Bytes past the declared length are not looked at.
int validateFrame(ByteView frame);

// The payload of a well-formed frame (empty view for an invalid one).
ByteView framePayload(ByteView frame);

// Which layout an identify reply has, decided by the product type it reports
// (the same split as the product model classes: 4 and 8 are wireless sub-devices,
// 10 is a wireless manager, everything else a light bar).
enum class IdentifyKind { lightBar, wirelessManager, wirelessSubdevice };
IdentifyKind identifyKindOf(int productType);

// What an identify reply says. Fields a kind does not report keep these defaults
// (those of a product model that nothing has set).
struct IdentifyRecord {
    IdentifyKind kind = IdentifyKind::lightBar;
    int productType = -1;
    int company = 0;      // CompanyEnum index
    int direction = 0;    // LightEffectDirectionEnum index (light bars)
    int colorKind = 0;    // RgbwMultiLight index (light bars; not kept by the model)
    double redGain = 0.45;
    double greenGain = 0.38;
    double blueGain = 0.25;
    bool leftRightReversal = false;
    int leftBottom = 4;
    int rightBottom = 4;
    int right = 6;
    int top = 12;
    int left = 6;
    int ledCount = 32;

    bool operator==(const IdentifyRecord&) const = default;
};

// Decodes an identify reply (code 0x00). No record when the frame is not a valid
// identify reply or its payload is too short for the fields of its kind.
std::optional<IdentifyRecord> decodeIdentifyReply(ByteView frame);

// Whether a device that answered with this record is one LUXA drives.
bool isCompatibleDevice(const IdentifyRecord& record);

// The result code of a result reply (code 0x02), or none.
std::optional<int> decodeResultReply(ByteView frame);

// Entries of a scan result or a device list. `complete` is false when the count
// announces more entries than the payload holds: `entries` then has those that
// fit, and the list the reply would replace must stay as it is.
template <typename Entry>
struct EntryList {
    std::vector<Entry> entries;
    bool complete = true;
};

struct ScanEntry {
    int productType = 0;
    int deviceIndex = 0;
    DeviceAddress address{};
    bool operator==(const ScanEntry&) const = default;
};

struct DeviceListEntry {
    int productType = 0;
    int deviceIndex = 0;
    int areaIndex = 0;
    int battery = 0;
    bool operator==(const DeviceListEntry&) const = default;
};

struct AddressReply {
    int deviceIndex = 0;
    DeviceAddress address{};
    bool operator==(const AddressReply&) const = default;
};

// Scan result (code 0x03): payload byte 0 unused, byte 1 the count, 8-byte entries.
std::optional<EntryList<ScanEntry>> decodeScanResult(ByteView frame);
// Device list (code 0x04): payload byte 0 the count, 6-byte entries.
std::optional<EntryList<DeviceListEntry>> decodeDeviceList(ByteView frame);
// Address reply (code 0x07): the sub-device index and its six address bytes.
std::optional<AddressReply> decodeAddressReply(ByteView frame);

// The text of a result reply's entry in the serial result log.
std::string resultLogText(int resultCode, int pageCode);

// "AA 55 00 ..." for diagnostics and test failures.
std::string toHex(ByteView bytes);

}  // namespace luxa::device
