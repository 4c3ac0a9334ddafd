/*
 * Checks the serial protocol in both directions, with frames written as hex text: AA 55, a code, a
 * two-byte length with the high byte first, the payload, then 0D 0A. Builders are compared with
 * exact bytes, and decoders get whole frames, both good and damaged. The assembler gets pieces
 * with time stamps and is judged by the frames it hands out, its bad-frame flag and the bytes it
 * still holds. The closing tests cover the text, rotation and location of the result log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "device/FrameAssembler.h"
#include "device/SerialLog.h"
#include "device/SerialPortService.h"
#include "device/WireProtocol.h"

namespace luxa::device {
namespace {

using namespace std::chrono_literals;

// Bytes must be separated by white space: "0102" would be read as one number and cut to its low
// byte. A token that does not start with a hex number makes stoi throw, which fails the test.
Bytes hex(const std::string& text) {
    Bytes out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte) out.push_back(static_cast<std::uint8_t>(std::stoi(byte, nullptr, 16)));
    return out;
}

// ---- frames LUXA sends -------------------------------------------------------

struct BuilderCase {
    const char* what;
    // Built while the table is set up, so a builder that throws ends the test before any row is
    // compared.
    Bytes frame;
    const char* expected;
};

TEST(WireProtocol, EveryCommandFrameByteForByte) {
    // The address contains 00 and FF on purpose: both must pass through unchanged, and a zero must
    // not end the data.
    const DeviceAddress address{0x12, 0x00, 0xFF, 0x03, 0x04, 0x09};
    const std::vector<WireColor> lamps{{255, 0, 16}, {1, 2, 3}};
    const std::vector<WirelessColorSlot> subdevices{{0, 2}, {3, 5}};
    // Each colour repeats one byte, so the expected text shows which sub-device received it. The
    // slots ask for 2 + 5 colours but only three exist. The payload is then 1 count byte, 2 + 6
    // bytes for the first slot and 2 + 3 for the second: 14, or 0E.
    const std::vector<WireColor> threeColors{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    const BuilderCase cases[] = {
        {"identify", buildIdentifyFrame(), "AA 55 00 00 00 0D 0A"},
        {"scan", buildScanFrame(), "AA 55 03 00 00 0D 0A"},
        {"query device list", buildQueryDeviceListFrame(), "AA 55 04 00 00 0D 0A"},
        {"query address", buildQueryMacFrame(5), "AA 55 07 00 01 05 0D 0A"},
        {"query address keeps the low byte", buildQueryMacFrame(0x105), "AA 55 07 00 01 05 0D 0A"},
        {"change area", buildChangeAreaFrame(2, 7, address), "AA 55 05 00 08 02 07 12 00 FF 03 04 09 0D 0A"},
        {"unbind all ignores index and address", buildUnbindFrame(true, 9, address),
         "AA 55 06 00 07 01 FF FF FF FF FF FF 0D 0A"},
        {"unbind one", buildUnbindFrame(false, 2, address), "AA 55 06 00 08 00 02 12 00 FF 03 04 09 0D 0A"},
        {"light bar colours", buildLightBarColorFrame(lamps), "AA 55 01 00 07 00 FF 00 10 01 02 03 0D 0A"},
        {"light bar without lamps", buildLightBarColorFrame({}), "AA 55 01 00 01 00 0D 0A"},
        {"light bar colour channels keep the low byte", buildLightBarColorFrame(std::vector<WireColor>{{256, -1, 511}}),
         "AA 55 01 00 04 00 00 FF FF 0D 0A"},
        // Sub-device 0 takes two colours, sub-device 3 the one left of its five.
        {"wireless colours run out", buildWirelessColorFrame(subdevices, threeColors),
         "AA 55 01 00 0E 02 00 02 01 01 01 02 02 02 03 05 03 03 03 0D 0A"},
        {"wireless without sub-devices", buildWirelessColorFrame({}, threeColors), "AA 55 01 00 01 00 0D 0A"},
        {"wireless sub-devices without colours", buildWirelessColorFrame(subdevices, {}),
         "AA 55 01 00 05 02 00 02 03 05 0D 0A"},
        {"wireless count byte matches the colours sent", buildWirelessColorFrame(std::vector<WirelessColorSlot>{{1, -3}}, threeColors),
         "AA 55 01 00 03 01 01 00 0D 0A"},
    };
    for (const auto& c : cases) EXPECT_EQ(toHex(c.frame), c.expected) << c.what;
}

// The payload is one leading byte plus 100 * 3 channel bytes, 301 in all, which no longer fits in
// the low length byte.
TEST(WireProtocol, LongColourFramesUseTheHighLengthByteAndOversizeIsRefused) {
    const std::vector<WireColor> lamps(100, WireColor{1, 2, 3});
    const Bytes frame = buildLightBarColorFrame(lamps);
    ASSERT_EQ(frame.size(), 301u + kFrameOverhead);
    EXPECT_EQ(frame[3], 0x01);  // 301 = 0x012D
    EXPECT_EQ(frame[4], 0x2D);
    // Reading the frame back shows that the checker combines the two length bytes in the same
    // order as the builder.
    EXPECT_EQ(validateFrame(frame), command::kColor);

    // The limit is inclusive: one byte more throws, while exactly the maximum still builds.
    EXPECT_THROW(buildFrame(command::kColor, Bytes(kMaxPayloadBytes + 1)), std::length_error);
    EXPECT_EQ(buildFrame(command::kColor, Bytes(kMaxPayloadBytes)).size(), kMaxPayloadBytes + kFrameOverhead);
}

// ---- frame check ---------------------------------------------------------------

TEST(WireProtocol, ValidateFrame) {
    const struct {
        const char* frame;
        // The code byte of an accepted frame, or -1 for a refused one. 0 is a real code, so
        // callers must compare with -1 and not treat 0 as failure.
        int code;
    } cases[] = {
        {"AA 55 02 00 01 07 0D 0A", 2},
        {"AA 55 02 00 01 07 0D 0A 99 99", 2},  // bytes past the declared length are not looked at
        {"AA 55 00 00 00 0D 0A", 0},
        {"AA 55 00 00", -1},                   // shorter than a frame
        {"AA 55 02 00 02 07 0D 0A", -1},       // shorter than its length field
        {"AB 55 02 00 01 07 0D 0A", -1},       // wrong start
        {"AA 54 02 00 01 07 0D 0A", -1},
        {"AA 55 02 00 01 07 0D 0B", -1},       // wrong trailer
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(validateFrame(hex(c.frame)), c.code) << c.frame;
}

// ---- replies -------------------------------------------------------------------------

TEST(WireProtocol, IdentifyReplyOfALightBar) {
    // type 2, direction 40 (unknown: all), company 1, kind rgb, gains 45/38/25,
    // reversal byte 2 (not 1: no reversal), counts lb 4, rb 4, right 6, top 12, left 6.
    const auto record = decodeIdentifyReply(hex("AA 55 00 00 0D 02 28 01 00 2D 26 19 02 04 04 06 0C 06 0D 0A"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, IdentifyKind::lightBar);
    EXPECT_EQ(record->productType, 2);
    // 0x28 is 40, past the last direction of 32, so it falls back to 0 and the reply is still
    // accepted.
    EXPECT_EQ(record->direction, 0);
    EXPECT_EQ(record->company, kExpectedCompany);
    // Gains travel as whole hundredths: 0x2D is 45 and becomes 0.45.
    EXPECT_DOUBLE_EQ(record->redGain, 0.45);
    EXPECT_DOUBLE_EQ(record->greenGain, 0.38);
    EXPECT_DOUBLE_EQ(record->blueGain, 0.25);
    EXPECT_FALSE(record->leftRightReversal);
    // The total is not sent; it is the sum of the five side counts, 4 + 4 + 6 + 12 + 6 = 32.
    EXPECT_EQ(record->ledCount, 32);
    EXPECT_EQ((std::array{record->leftBottom, record->rightBottom, record->right, record->top, record->left}),
              (std::array{4, 4, 6, 12, 6}));
    EXPECT_TRUE(isCompatibleDevice(*record));

    // Direction 32 is the last value; reversal 1; sides counted from the bytes.
    const auto other = decodeIdentifyReply(hex("AA 55 00 00 0D 07 20 01 01 64 64 64 01 01 02 03 04 05 0D 0A"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->direction, 32);
    EXPECT_EQ(other->colorKind, 1);
    EXPECT_TRUE(other->leftRightReversal);
    EXPECT_DOUBLE_EQ(other->redGain, 1.0);
    EXPECT_EQ(other->ledCount, 15);
}

// Decoding and compatibility are separate answers. A well-formed reply from another company
// decodes but is not compatible, while a reply that lacks a required byte gives no record at all.
// How many bytes are required depends on the type in the first payload byte: two for the manager,
// thirteen for a light bar.
TEST(WireProtocol, IdentifyReplyOfEachKindAndOfShortOrForeignDevices) {
    const struct {
        const char* what;
        const char* frame;
        bool decoded;
        bool compatible;
    } cases[] = {
        {"manager of our company", "AA 55 00 00 02 0A 01 0D 0A", true, true},
        {"manager of another company", "AA 55 00 00 02 0A 00 0D 0A", true, false},
        {"manager with an unknown company byte", "AA 55 00 00 02 0A 07 0D 0A", true, false},
        {"manager without its company byte", "AA 55 00 00 01 0A 0D 0A", false, false},
        {"sub-device type answering on a port", "AA 55 00 00 01 04 0D 0A", true, false},
        {"light bar one byte short", "AA 55 00 00 0C 02 00 01 00 2D 26 19 00 04 04 06 0C 0D 0A", false, false},
        {"light bar of another company", "AA 55 00 00 0D 02 00 00 00 2D 26 19 00 04 04 06 0C 06 0D 0A", true, false},
        {"empty payload", "AA 55 00 00 00 0D 0A", false, false},
        {"not an identify reply", "AA 55 02 00 01 0A 0D 0A", false, false},
    };
    for (const auto& c : cases) {
        const auto record = decodeIdentifyReply(hex(c.frame));
        EXPECT_EQ(record.has_value(), c.decoded) << c.what;
        // Compatibility can only be asked of a record, so the compatible column has no effect in
        // rows that do not decode.
        if (record) {
            EXPECT_EQ(isCompatibleDevice(*record), c.compatible) << c.what;
        }
    }
    // A sub-device type reports nothing but its type; the rest keeps the defaults.
    const auto sub = decodeIdentifyReply(hex("AA 55 00 00 03 08 01 01 0D 0A"));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->kind, IdentifyKind::wirelessSubdevice);
    EXPECT_EQ(sub->productType, 8);
    // The byte after the type is 01, which would be our company in a manager's reply. Company
    // staying 0 shows that it is not read for this type.
    EXPECT_EQ(sub->company, 0);
}

TEST(WireProtocol, ShortLightBarPayloadNeverReadsTheTrailerAsData) {
    // Payload of 11 bytes followed by the trailer and three more bytes that would
    // complete the fields if the decoder read past the payload.
    const Bytes frame = hex("AA 55 00 00 0B 02 00 01 00 2D 26 19 00 04 04 06 0D 0A 0C 06 00");
    // The frame itself is valid with code 0, so the refusal below must come from the payload being
    // too short for a light bar.
    EXPECT_EQ(validateFrame(frame), 0);
    EXPECT_FALSE(decodeIdentifyReply(frame));
}

TEST(WireProtocol, ResultReplyAndItsLogText) {
    EXPECT_EQ(decodeResultReply(hex("AA 55 02 00 01 07 0D 0A")), 7);
    // A result frame without a payload has no value, which differs from a result of 0.
    EXPECT_FALSE(decodeResultReply(hex("AA 55 02 00 00 0D 0A")));
    EXPECT_EQ(resultLogText(7, 2), "F--Result=7 --pageCode==2");
}

TEST(WireProtocol, ScanResultEntries) {
    // The length 0x12 is 18: two leading bytes and two entries of eight. The count is the second
    // byte; the first does not appear in the decoded list. An entry is type, number and six
    // address bytes.
    const auto list = decodeScanResult(hex("AA 55 03 00 12 00 02 "
                                           "04 01 10 11 12 13 14 15 "
                                           "08 02 20 21 22 23 24 25 0D 0A"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->complete);
    EXPECT_EQ(list->entries, (std::vector<ScanEntry>{{4, 1, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15}},
                                                      {8, 2, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25}}}));

    // Count 3 but room for one entry and a half: the complete one, marked incomplete.
    const auto cut = decodeScanResult(hex("AA 55 03 00 0E 00 03 04 01 10 11 12 13 14 15 08 02 20 21 0D 0A"));
    ASSERT_TRUE(cut);
    // A short list is still returned, so the caller has to look at complete before taking it as
    // the whole set.
    EXPECT_FALSE(cut->complete);
    EXPECT_EQ(cut->entries.size(), 1u);

    EXPECT_FALSE(decodeScanResult(hex("AA 55 03 00 01 00 0D 0A")));  // no count byte
    const auto none = decodeScanResult(hex("AA 55 03 00 02 00 00 0D 0A"));
    ASSERT_TRUE(none);
    // Zero entries with a count byte is a complete answer, unlike the refused frame above.
    EXPECT_TRUE(none->complete);
    EXPECT_TRUE(none->entries.empty());
}

TEST(WireProtocol, DeviceListEntries) {
    // Here the count comes first and an entry has six bytes, of which the fourth and sixth are not
    // kept. The filler 99 would show up in the result if an offset slipped: 08 00 03 99 50 99
    // gives 8, 0, 3 and 0x50 = 80.
    const auto list = decodeDeviceList(hex("AA 55 04 00 0D 02 "
                                           "08 00 03 99 50 99 "
                                           "04 01 FF 99 64 99 0D 0A"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->complete);
    EXPECT_EQ(list->entries, (std::vector<DeviceListEntry>{{8, 0, 3, 80}, {4, 1, 255, 100}}));

    // Seven payload bytes hold the count and one entry, although the count says two.
    const auto cut = decodeDeviceList(hex("AA 55 04 00 07 02 08 00 03 99 50 99 0D 0A"));
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->complete);
    EXPECT_EQ(cut->entries, (std::vector<DeviceListEntry>{{8, 0, 3, 80}}));
    EXPECT_FALSE(decodeDeviceList(hex("AA 55 04 00 00 0D 0A")));
}

TEST(WireProtocol, AddressReply) {
    EXPECT_EQ(decodeAddressReply(hex("AA 55 07 00 07 02 A1 A2 A3 A4 A5 A6 0D 0A")),
              (AddressReply{2, {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}}));
    // Five address bytes are refused, not padded.
    EXPECT_FALSE(decodeAddressReply(hex("AA 55 07 00 06 02 A1 A2 A3 A4 A5 0D 0A")));
    // The payload has the right shape but the code is 4, so the decoder must check the code as
    // well.
    EXPECT_FALSE(decodeAddressReply(hex("AA 55 04 00 07 02 A1 A2 A3 A4 A5 A6 0D 0A")));
}

// ---- reassembly ----------------------------------------------------------------------

struct Feed {
    const char* bytes;
    // Time since the start of the case, not since the previous piece.
    Millis at;
};

struct AssemblyCase {
    const char* what;
    std::vector<Feed> feeds;
    std::vector<const char*> frames;  // every frame handed out, over all feeds
    // True if at least one feed of the case reported a bad frame.
    bool badFrame;
    // Bytes still held after the last feed: 4 for a piece that may yet be completed, 0 once noise
    // or a broken frame has been discarded.
    std::size_t pendingAfter;
};

// The time limit applies to the gap between reads, not to the whole frame. A last piece at 4500 ms
// after one at 3000 ms is a gap of 1500 ms and is kept; 1501 ms drops the waiting bytes, and the
// late piece is then searched like fresh input. A bad trailer also discards what follows it in the
// same read, so the good frame behind it is not handed out. An impossible length is treated as
// noise instead, and the search goes on.
TEST(FrameAssembler, ReassemblesRepliesAcrossReads) {
    const AssemblyCase cases[] = {
        {"one frame", {{"AA 55 02 00 01 07 0D 0A", 0ms}}, {"AA 55 02 00 01 07 0D 0A"}, false, 0},
        {"split in the length field", {{"AA 55 02 00", 0ms}, {"01 07 0D 0A", 500ms}}, {"AA 55 02 00 01 07 0D 0A"}, false, 0},
        {"split between the start bytes", {{"AA", 0ms}, {"55 02 00 01 07 0D 0A", 500ms}}, {"AA 55 02 00 01 07 0D 0A"}, false, 0},
        {"split in the trailer", {{"AA 55 02 00 01 07 0D", 0ms}, {"0A", 500ms}}, {"AA 55 02 00 01 07 0D 0A"}, false, 0},
        {"short piece waits, no close", {{"AA 55 00 00", 0ms}}, {}, false, 4},
        {"noise before the start is skipped", {{"00 13 AA 00 55 AA 55 02 00 01 07 0D 0A", 0ms}}, {"AA 55 02 00 01 07 0D 0A"}, false, 0},
        {"noise only", {{"01 02 03 04 05 06 07 08 09", 0ms}}, {}, false, 0},
        {"two frames and a stray tail", {{"AA 55 05 00 00 0D 0A AA 55 08 00 00 0D 0A 01 02 03", 0ms}},
         {"AA 55 05 00 00 0D 0A", "AA 55 08 00 00 0D 0A"}, false, 0},
        {"the same frame twice in one read counts once", {{"AA 55 02 00 01 07 0D 0A AA 55 02 00 01 07 0D 0A", 0ms}},
         {"AA 55 02 00 01 07 0D 0A"}, false, 0},
        {"bad trailer closes", {{"AA 55 02 00 01 07 0D 0B", 0ms}}, {}, true, 0},
        {"frames before a bad one are kept", {{"AA 55 05 00 00 0D 0A AA 55 02 00 01 07 00 00 AA 55 08 00 00 0D 0A", 0ms}},
         {"AA 55 05 00 00 0D 0A"}, true, 0},
        {"oversize length is not a frame start", {{"AA 55 02 FF FF AA 55 02 00 01 07 0D 0A", 0ms}},
         {"AA 55 02 00 01 07 0D 0A"}, false, 0},
        {"a tail that stalls is dropped", {{"AA 55 02 00 01", 0ms}, {"07 0D 0A", 2000ms}}, {}, false, 0},
        {"a tail that stalls is dropped, the next frame is read",
         {{"AA 55 02 00 01", 0ms}, {"07 0D 0A AA 55 05 00 00 0D 0A", 1501ms}}, {"AA 55 05 00 00 0D 0A"}, false, 0},
        {"slow but steady replies are kept",
         {{"AA 55 02", 0ms}, {"00", 1000ms}, {"01", 2000ms}, {"07 0D", 3000ms}, {"0A", 4500ms}},
         {"AA 55 02 00 01 07 0D 0A"}, false, 0},
    };
    for (const auto& c : cases) {
        // A new assembler per case, so that held bytes and the last read time do not leak into the
        // next one.
        FrameAssembler assembler;
        // Starting an hour past zero keeps a default-constructed time from passing for a recent
        // read.
        const MonotonicTime t0 = MonotonicTime{} + std::chrono::hours(1);
        std::vector<std::string> frames;
        bool bad = false;
        for (const Feed& feed : c.feeds) {
            const auto result = assembler.feed(hex(feed.bytes), t0 + feed.at);
            for (const Bytes& f : result.frames) frames.push_back(toHex(f));
            bad = bad || result.badFrame;
        }
        EXPECT_EQ(frames, std::vector<std::string>(c.frames.begin(), c.frames.end())) << c.what;
        EXPECT_EQ(bad, c.badFrame) << c.what;
        EXPECT_EQ(assembler.pendingBytes(), c.pendingAfter) << c.what;
    }
}

// Three frames of 8 bytes come first, so the stream is 24 + 247 = 271 bytes. The first read ends
// inside the scan result and the second brings the last 16 bytes.
TEST(FrameAssembler, AScanResultLongerThanOneReadSurvives255ByteChunks) {
    // 30 entries: 2 + 240 payload bytes, 247 in all, sent behind another reply so it
    // straddles the 255-byte read.
    Bytes payload{0x00, 30};
    for (int i = 0; i < 30; ++i) {
        // The index is in both the second and the last byte, so no two entries are equal.
        const Bytes entry{4, static_cast<std::uint8_t>(i), 1, 2, 3, 4, 5, static_cast<std::uint8_t>(i)};
        payload.insert(payload.end(), entry.begin(), entry.end());
    }
    // The three results differ (07, 09, 0A) because identical frames in one read count once, and
    // four frames are expected below.
    Bytes stream = hex("AA 55 02 00 01 07 0D 0A AA 55 02 00 01 09 0D 0A AA 55 02 00 01 0A 0D 0A");
    const Bytes scan = buildFrame(reply::kScanResult, payload);
    stream.insert(stream.end(), scan.begin(), scan.end());
    ASSERT_GT(stream.size(), 255u);

    FrameAssembler assembler;
    std::vector<Bytes> frames;
    MonotonicTime now{};
    for (std::size_t pos = 0; pos < stream.size(); pos += 255) {
        const std::size_t n = std::min<std::size_t>(255, stream.size() - pos);
        const auto result = assembler.feed(ByteView(stream).subspan(pos, n), now);
        EXPECT_FALSE(result.badFrame);
        frames.insert(frames.end(), result.frames.begin(), result.frames.end());
        // Half a second is well within the allowed gap, so the first part of the scan result is
        // still held.
        now += 500ms;
    }
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames.back(), scan);
    const auto list = decodeScanResult(frames.back());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->entries.size(), 30u);
    EXPECT_EQ(assembler.pendingBytes(), 0u);
}

// ---- serial result log ---------------------------------------------------------------

TEST(SerialLog, EntryFormatAndAppend) {
    // One-digit month, day, hour, minute and second show that each is padded to two digits. The
    // month counts from 0, so 2 is March.
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 1;
    EXPECT_EQ(formatSerialLogEntry("F--Result=7 --pageCode==2", t),
              "2024-03-07 09:05:01  -- F=Device return - serial data interpretation F----------\n"
              "F--Result=7 --pageCode==2 \n\n");

    test::TempDir dir;
    // The user folder is not created here, so the first append has to make it.
    SerialLog log(dir / "user" / kSerialLogFileName);
    ASSERT_TRUE(log.append("one", t));
    ASSERT_TRUE(log.append("two", t));
    // Binary mode compares the bytes as stored, without line-end conversion.
    std::ifstream in(log.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, formatSerialLogEntry("one", t) + formatSerialLogEntry("two", t));
}

TEST(SerialLog, RotatesSoAChattyDeviceCannotFillTheDisk) {
    test::TempDir dir;
    const std::tm t{};
    const std::uintmax_t maxBytes = 1000;
    SerialLog log(dir / kSerialLogFileName, maxBytes);
    // An entry takes about 90 bytes, so 200 of them far exceed the limit and force many rotations.
    // The current and the rotated file are each held to 1000 bytes, about 2000 together.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(log.append("entry " + std::to_string(i), t));
    EXPECT_LE(std::filesystem::file_size(log.path()), maxBytes);
    EXPECT_LE(std::filesystem::file_size(log.rotatedPath()), maxBytes);
    std::ifstream in(log.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(content.find("entry 199 \n"), std::string::npos);  // the newest entry is kept

    // The log file already exists as a plain file, so no folder can be made beneath it. The append
    // answers false and does not throw.
    EXPECT_FALSE(SerialLog(dir / kSerialLogFileName / "not-a-folder" / "x.txt").append("lost", t));
}

TEST(SerialLog, LivesInTheUserFolder) {
    test::TempDir dir;
    // Declared after dir, so it is destroyed before the temporary folder.
    test::ScopedCurrentDir cwd(dir.path());
    // Compared with current_path rather than dir.path(), since the system may report the same
    // folder under another spelling.
    EXPECT_EQ(serialLogPath(), std::filesystem::current_path() / "user" / "serial_port_error_log.txt");
    EXPECT_EQ(DeviceLinkOptions::system().serialLogFile, serialLogPath());
}

}  // namespace
}  // namespace luxa::device
