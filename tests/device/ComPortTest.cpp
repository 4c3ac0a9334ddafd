/*
 * Exercises the serial port class and the port listing in three settings: a recording line for the
 * write check, a simulated device on a pseudo-terminal for opening, reading and closing, and a
 * temporary directory for the port names. Port time is fake, so reads run only when a test
 * advances the clock, while the bytes themselves cross the kernel in real time. A round trip
 * therefore goes in order: write a frame, pump the simulator so that it answers, then poll until
 * the reply has come through the read callback and the frame assembler.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <poll.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "DeviceSimulator.h"
#include "FakeScheduler.h"
#include "TempDir.h"
#include "device/ComPort.h"
#include "device/FrameAssembler.h"
#include "serial/SerialLine.h"

namespace luxa::device {
namespace {

using namespace std::chrono_literals;
using devsim::DeviceProfile;
using devsim::DeviceSimulator;
using test::FakeScheduler;

// ---- write check, on a line that records what it is given --------------------

struct RecordingLine : serial::SerialLine {
    // Not owned. The vector lives in the test, so the writes can still be counted after the port
    // is closed.
    std::vector<Bytes>* written;
    explicit RecordingLine(std::vector<Bytes>* out) : written(out) {}
    Bytes read(std::size_t) override { return {}; }
    bool write(std::span<const std::uint8_t> bytes) override {
        written->emplace_back(bytes.begin(), bytes.end());
        return true;
    }
};

// The gap is measured from the previous check, not from the last write. After the first write come
// checks at 20 ms and 40 ms; the second is dropped although 40 ms have passed since that write,
// because only 20 ms have passed since the dropped check. The limit lies between 29 ms, which is
// dropped, and 30 ms, which passes.
TEST(ComPort, WriteCheckDropsFramesThatNeedNotBeSentWhenTheyComeTooSoon) {
    FakeScheduler clock;
    std::vector<Bytes> written;
    ComPort port("sim", clock, [&](const std::string&) { return std::make_unique<RecordingLine>(&written); });
    const Bytes frame = buildIdentifyFrame();

    port.openPort();

    const struct {
        Millis after;  // since the previous check
        bool mustSend;
        bool written;
    } steps[] = {
        {0ms, false, true},    // the first check always passes
        {20ms, false, false},  // too soon
        {20ms, false, false},  // the dropped check moved the stamp: still too soon
        {30ms, false, true},
        {1ms, true, true},     // must be sent: written anyway...
        {29ms, false, false},  // ...and it moved the stamp too
        {30ms, false, true},
    };
    std::size_t expectedWrites = 0;
    int step = 0;
    for (const auto& s : steps) {
        clock.advance(s.after);
        // The return value and the recorded writes are checked separately, so a frame reported as
        // dropped must also have left the line untouched.
        EXPECT_EQ(port.writeFrame(frame, s.mustSend), s.written) << "step " << step;
        expectedWrites += s.written ? 1 : 0;
        EXPECT_EQ(written.size(), expectedWrites) << "step " << step;
        ++step;
    }
    port.closePort();
    // A long pause together with mustSend rules out the timing check, so the refusal below can
    // only come from the port being closed.
    clock.advance(1s);
    EXPECT_FALSE(port.writeFrame(frame, true)) << "a closed port writes nothing";
    EXPECT_EQ(written.size(), expectedWrites);
}

TEST(ComPort, OpenErrorsCarryTheirTexts) {
    FakeScheduler clock;
    ComPort missing("/dev/luxa-no-such-port", clock);
    try {
        missing.openPort();
        FAIL() << "opened a port that does not exist";
    } catch (const serial::SerialError& e) {
        EXPECT_STREQ(e.what(), "/dev/luxa-no-such-portis not available");
    }
    EXPECT_FALSE(missing.opened());

    test::TempDir dir;
    // A regular file can be opened but has no terminal settings, so this attempt fails one step
    // later than the missing path above. The temporary stream closes the file before the port
    // opens it.
    std::ofstream(dir / "plain-file") << "not a terminal";
    ComPort notATerminal((dir / "plain-file").string(), clock);
    // The inner catch checks the text and rethrows, so that the outer macro can check the type;
    // without the rethrow it would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                notATerminal.openPort();
            } catch (const serial::SerialError& e) {
                EXPECT_STREQ(e.what(), "SetCommState error");
                throw;
            }
        },
        serial::SerialError);
    EXPECT_FALSE(notATerminal.opened());
}

// ---- against the simulator over a pseudo-terminal ---------------------------------

// Polls the port (fake time) until `done` holds; the bytes cross the kernel in real
// time, so this waits for them, at most two seconds.
template <typename Pred>
bool pollUntil(FakeScheduler& clock, Pred done) {
    // The deadline uses the real clock because the fake one jumps ahead by a whole poll interval
    // on each turn, far from the time the kernel needs.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline) {
        clock.advance(ComPort::kReadPoll);
        if (done()) return true;
        ::poll(nullptr, 0, 2);
    }
    // A time-out is reported only through this result, so callers assert on it.
    return false;
}

// Collects what one port delivers: the raw chunks, and the frames assembled from them. The
// assembler lives as long as the record, so a frame spread over several reads can be completed.
struct Received {
    std::vector<Bytes> chunks;
    FrameAssembler assembler;
    std::vector<Bytes> frames;
    bool badFrame = false;
    std::function<void(const Bytes&)> callback(FakeScheduler& clock) {
        // The callback holds the address of this record, so the record must stay in place while
        // the port is listening.
        return [this, &clock](const Bytes& chunk) {
            chunks.push_back(chunk);
            auto result = assembler.feed(chunk, clock.now());
            frames.insert(frames.end(), result.frames.begin(), result.frames.end());
            // Once set, the flag stays set, so a later good chunk cannot hide an earlier bad one.
            badFrame = badFrame || result.badFrame;
        };
    }
};

TEST(ComPortOverPty, OpensWithTheLineSettingsAndExchangesFrames) {
    DeviceSimulator sim(DeviceProfile::lightBar(7));
    FakeScheduler clock;
    ComPort port(sim.portPath(), clock);
    port.openPort();
    ASSERT_TRUE(port.opened());
    EXPECT_THROW(port.openPort(), serial::SerialError);

    const termios tio = sim.lineSettings();
    EXPECT_EQ(cfgetospeed(&tio), B460800);
    EXPECT_EQ(cfgetispeed(&tio), B460800);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // Canonical mode would hold bytes back until a line end, and echo would send the device its
    // own replies.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // These would damage binary frames: software flow control swallows the bytes 0x11 and 0x13,
    // and ICRNL turns 0x0D into 0x0A.
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);

    Received rx;
    port.listenReads(rx.callback(clock));
    ASSERT_TRUE(port.writeFrame(buildIdentifyFrame(), true));
    // The simulator does not run in the background here, so it reads and answers only while it is
    // pumped.
    ASSERT_TRUE(sim.pumpUntilReceived(1, 2s));
    EXPECT_EQ(sim.receivedFrames().front(), buildIdentifyFrame());

    ASSERT_TRUE(pollUntil(clock, [&] { return !rx.frames.empty(); }));
    const auto record = decodeIdentifyReply(rx.frames.front());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->productType, 7);
    EXPECT_TRUE(isCompatibleDevice(*record));
}

TEST(ComPortOverPty, ARepliesSplitAcrossReadsAndLongerThanOneReadAreReassembled) {
    DeviceProfile profile = DeviceProfile::wirelessManager();
    profile.found.clear();
    // The last address byte is the index, 0 to 39, so the final entry shows below that the list
    // arrived whole and in order.
    for (int i = 0; i < 40; ++i) profile.found.push_back({8, i, 255, 0, {1, 2, 3, 4, 5, i}});
    DeviceSimulator sim(profile);
    sim.setSplitReplies(true);
    sim.setReplyStyle(devsim::ReplyStyle::noisy);
    FakeScheduler clock;
    ComPort port(sim.portPath(), clock);
    port.openPort();
    Received rx;
    port.listenReads(rx.callback(clock));

    ASSERT_TRUE(port.writeFrame(buildScanFrame(), true));
    ASSERT_TRUE(sim.pumpUntilReceived(1, 2s));
    // The first half (noise and 168 bytes of the frame) arrives; no frame yet.
    ASSERT_TRUE(pollUntil(clock, [&] { return !rx.chunks.empty(); }));
    EXPECT_TRUE(rx.frames.empty());
    sim.pump(0ms);  // the second half
    ASSERT_TRUE(pollUntil(clock, [&] { return !rx.frames.empty(); }));
    EXPECT_FALSE(rx.badFrame);
    for (const Bytes& chunk : rx.chunks) EXPECT_LE(chunk.size(), ComPort::kReadSize);
    const auto list = decodeScanResult(rx.frames.front());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->entries.size(), 40u);
    EXPECT_EQ(list->entries.back().address[5], 39);

    // In one piece the reply is longer than one read: 255 bytes, then the rest.
    sim.setSplitReplies(false);
    // Starts with an empty assembler too, so nothing from the first reply can help to complete the
    // second.
    rx = Received{};
    port.listenReads(rx.callback(clock));
    clock.advance(30ms);
    ASSERT_TRUE(port.writeFrame(buildScanFrame(), true));
    // The count is cumulative: the first scan request is one, this one is two.
    ASSERT_TRUE(sim.pumpUntilReceived(2, 2s));
    ASSERT_TRUE(pollUntil(clock, [&] { return !rx.frames.empty(); }));
    ASSERT_GE(rx.chunks.size(), 2u);
    EXPECT_EQ(rx.chunks.front().size(), ComPort::kReadSize);
    EXPECT_EQ(rx.frames.size(), 1u);
}

TEST(ComPortOverPty, ClosingEndsTheReadLoopAndReopeningStartsExactlyOne) {
    DeviceSimulator sim(DeviceProfile::lightBar());
    FakeScheduler clock;
    ComPort port(sim.portPath(), clock);
    port.openPort();
    Received rx;
    port.listenReads(rx.callback(clock));
    port.listenReads(rx.callback(clock));  // only replaces the callback
    // One pending timer means one read loop; a second loop would deliver chunks through two
    // timers.
    EXPECT_EQ(clock.pendingCount(), 1u);
    port.closePort();
    EXPECT_FALSE(port.opened());
    EXPECT_EQ(clock.pendingCount(), 0u);
    port.closePort();  // twice is fine

    port.openPort();
    port.listenReads(rx.callback(clock));
    EXPECT_EQ(clock.pendingCount(), 1u);
    // A second program cannot take the port while LUXA holds it.
    ComPort other(sim.portPath(), clock);
    EXPECT_THROW(other.openPort(), serial::SerialError);
}

TEST(ComPortOverPty, AVanishedDeviceReadsAsSilentAndCannotBeReopened) {
    DeviceSimulator sim(DeviceProfile::lightBar());
    const std::string path = sim.portPath();
    FakeScheduler clock;
    ComPort port(path, clock);
    port.openPort();
    Received rx;
    port.listenReads(rx.callback(clock));

    // The class directory does not exist, so the result depends on the extra path alone: listed
    // while the device is there, gone once it vanishes.
    EXPECT_EQ(serial::listSerialPortNamesFrom("/nonexistent", path.c_str()), std::vector<std::string>{path});
    sim.vanish();
    EXPECT_TRUE(serial::listSerialPortNamesFrom("/nonexistent", path.c_str()).empty());

    clock.advance(2s);  // polls on a dead line
    // A read without data must not reach the callback, not even as an empty chunk.
    EXPECT_TRUE(rx.chunks.empty());
    port.writeFrame(buildIdentifyFrame(), true);  // no crash; the answer is not relied on
    port.closePort();
    try {
        port.openPort();
        FAIL() << "reopened a vanished port";
    } catch (const serial::SerialError& e) {
        EXPECT_EQ(std::string(e.what()), path + "is not available");
    }
}

TEST(ComPortOverPty, ABrokenReplyIsReportedSoThePortCanBeClosedFromTheCallback) {
    DeviceSimulator sim(DeviceProfile::lightBar());
    sim.setReplyStyle(devsim::ReplyStyle::broken);
    FakeScheduler clock;
    ComPort port(sim.portPath(), clock);
    port.openPort();
    Received rx;
    auto record = rx.callback(clock);
    // The port is closed from inside its own read callback, so the read loop must notice this on
    // return and not schedule another read; the pending count at the end checks that.
    port.listenReads([&](const Bytes& chunk) {
        record(chunk);
        if (rx.badFrame) port.closePort();
    });
    port.writeFrame(buildIdentifyFrame(), true);
    ASSERT_TRUE(sim.pumpUntilReceived(1, 2s));
    ASSERT_TRUE(pollUntil(clock, [&] { return !port.opened(); }));
    EXPECT_TRUE(rx.frames.empty());
    EXPECT_EQ(clock.pendingCount(), 0u);
}

// ---- the port list -------------------------------------------------------------------

TEST(SerialPortList, UsbSerialPortsSortedThenTheExtraPortsThatExist) {
    test::TempDir dir;
    // Created out of order and mixed with names that must be left out, ttyS0 and console, to show
    // both the sorting and the filter.
    for (const char* name : {"ttyUSB1", "ttyS0", "ttyACM0", "ttyUSB0", "console"}) {
        std::filesystem::create_directory(dir / name);
    }
    std::ofstream(dir / "extra-a") << "";
    std::ofstream(dir / "extra-b") << "";
    const std::string a = (dir / "extra-a").string();
    const std::string b = (dir / "extra-b").string();
    // Holds an empty item, a missing path and a repeat of the first entry. The expected tail is b,
    // then a: extras keep their given order instead of being sorted, and the second b is dropped.
    const std::string extras = b + "::" + (dir / "missing").string() + ":" + a + ":" + b;

    EXPECT_EQ(serial::listSerialPortNamesFrom(dir.path(), nullptr),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1"}));
    EXPECT_EQ(serial::listSerialPortNamesFrom(dir.path(), extras.c_str()),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", b, a}));
    EXPECT_TRUE(serial::listSerialPortNamesFrom(dir / "missing", "").empty());
}

TEST(SerialPortList, TheOverrideVariableIsRead) {
    DeviceSimulator sim(DeviceProfile::lightBar());
    ::setenv(serial::kExtraPortsVariable, sim.portPath().c_str(), 1);
    // The names are fetched before any check, so the variable is already unset again if an
    // assertion ends the test early.
    const auto names = serial::listSerialPortNames();
    ::unsetenv(serial::kExtraPortsVariable);
    ASSERT_FALSE(names.empty());
    // Extra ports come after the USB ones, so the last name is the simulator's whatever adapters
    // the machine has.
    EXPECT_EQ(names.back(), sim.portPath());
}

}  // namespace
}  // namespace luxa::device
