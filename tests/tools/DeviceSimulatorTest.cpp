/*
 * Drives a simulated serial device from the other end of its pseudo-terminal and checks its
 * answers with the project's own frame builders and decoders. Most tests go through Client, whose
 * exchange() writes one frame, pumps the simulator on the same thread and reassembles the reply
 * bytes into frames. Steps within a test build on each other, because the simulator keeps its
 * profile and its list of received frames. The last test starts the simulator as a separate
 * program instead, so it pumps nothing and has to discover the port.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <filesystem>

#include "ChildProcess.h"
#include "WaitFor.h"
#include "DeviceSimulator.h"
#include "device/FrameAssembler.h"
#include "device/WireProtocol.h"
#include "serial/SerialLine.h"

namespace luxa::devsim {
namespace {

using namespace std::chrono_literals;
using namespace luxa::device;

// LUXA's side of the link, reduced to "send a frame, collect the replies".
class Client {
public:
    // Holds a reference, so the simulator has to outlive the client.
    explicit Client(DeviceSimulator& sim) : sim_(sim), line_(serial::openSerialLine(sim.portPath())) {}

    // Sends `frame`, lets the simulator answer, and returns the frames that arrive
    // within a short while (at least `expected` of them, if they come).
    std::vector<Bytes> exchange(const Bytes& frame, std::size_t expected = 1) {
        // Taken before the write so that the wait is for this very frame: after three earlier
        // frames it waits for the fourth.
        const std::size_t before = sim_.receivedCount();
        EXPECT_TRUE(line_->write(frame));
        EXPECT_TRUE(sim_.pumpUntilReceived(before + 1, 2s));
        std::vector<Bytes> frames;
        // With `expected` at 0 the loop listens for the full 50 ms, so an unwanted reply is still
        // caught. Otherwise it ends as soon as enough frames are in, and 2 s is only the limit for
        // a reply that fails to come.
        const auto deadline = std::chrono::steady_clock::now() + (expected == 0 ? 50ms : 2s);
        while (std::chrono::steady_clock::now() < deadline && (expected == 0 || frames.size() < expected)) {
            // The simulator is driven from this thread, so it gets its turn between reads.
            sim_.pump(0ms);
            const Bytes chunk = line_->read(255);
            if (chunk.empty()) {
                ::poll(nullptr, 0, 2);
                continue;
            }
            auto result = assembler_.feed(chunk, std::chrono::steady_clock::now());
            frames.insert(frames.end(), result.frames.begin(), result.frames.end());
            // Stays set once raised, so sawBadFrame() covers all exchanges of this client so far.
            bad_ = bad_ || result.badFrame;
        }
        return frames;
    }
    bool sawBadFrame() const { return bad_; }

private:
    DeviceSimulator& sim_;
    std::unique_ptr<serial::SerialLine> line_;
    FrameAssembler assembler_;
    bool bad_ = false;
};

TEST(DeviceSimulator, LightBarIdentifiesAsConfiguredAndAnswersColourFrames) {
    DeviceProfile profile = DeviceProfile::lightBar(6);
    profile.direction = 5;
    profile.gainsPercent = {100, 90, 80};
    // The five zones add up to the 15 lamps expected as ledCount below, just as the second gain,
    // 90 percent, comes back as a green gain of 0.9.
    profile.zones = {1, 2, 3, 4, 5};
    profile.leftRightReversal = true;
    profile.colorResultCode = 7;
    DeviceSimulator sim(profile);
    Client client(sim);

    const auto identify = client.exchange(buildIdentifyFrame());
    ASSERT_EQ(identify.size(), 1u);
    const auto record = decodeIdentifyReply(identify[0]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->productType, 6);
    EXPECT_EQ(record->direction, 5);
    EXPECT_DOUBLE_EQ(record->greenGain, 0.9);
    EXPECT_TRUE(record->leftRightReversal);
    EXPECT_EQ(record->ledCount, 15);
    EXPECT_TRUE(isCompatibleDevice(*record));

    const std::vector<WireColor> lamps(15, WireColor{1, 2, 3});
    const auto result = client.exchange(buildLightBarColorFrame(lamps));
    ASSERT_EQ(result.size(), 1u);
    // The 7 is the profile's colorResultCode, carried back by the reply to the colour frame.
    EXPECT_EQ(decodeResultReply(result[0]), 7);
    EXPECT_TRUE(client.exchange(buildScanFrame(), 0).empty()) << "a light bar ignores manager commands";
    // Index 0 holds the identify frame and index 1 the colour frame; the ignored scan frame comes
    // after them.
    EXPECT_EQ(sim.receivedFrames().at(1), buildLightBarColorFrame(lamps)) << "every frame is recorded";
}

TEST(DeviceSimulator, CountsItsReplyBytesUntilTheOtherSideHasReadThem) {
    DeviceSimulator sim(DeviceProfile::lightBar());
    // The line is used directly here, because Client::exchange() would read the reply and leave
    // nothing to count.
    const auto line = serial::openSerialLine(sim.portPath());
    EXPECT_EQ(sim.unreadByPeer(), 0u);
    ASSERT_TRUE(line->write(buildIdentifyFrame()));
    ASSERT_TRUE(sim.pumpUntilReceived(1, 2s));
    // The pty hands written bytes to the other side's queue asynchronously.
    ASSERT_TRUE(test::waitUntil([&] { return sim.unreadByPeer() > 0; }, 2s))
        << "the identify reply waits for the other side";
    const std::size_t waiting = sim.unreadByPeer();
    // A single read takes the whole reply, so its size has to match the count seen before it and
    // the count then drops to zero.
    EXPECT_EQ(line->read(255).size(), waiting);
    EXPECT_EQ(sim.unreadByPeer(), 0u);
}

TEST(DeviceSimulator, WirelessManagerScanListAddressAreaAndUnbind) {
    // This profile starts with two bound sub-devices, 0 and 1, and one found but not bound, 2; the
    // steps below move them between the two lists.
    DeviceSimulator sim(DeviceProfile::wirelessManager());
    Client client(sim);

    const auto identify = client.exchange(buildIdentifyFrame());
    ASSERT_EQ(identify.size(), 1u);
    EXPECT_EQ(decodeIdentifyReply(identify[0])->kind, IdentifyKind::wirelessManager);

    const auto scan = client.exchange(buildScanFrame());
    ASSERT_EQ(scan.size(), 1u);
    EXPECT_EQ(decodeScanResult(scan[0])->entries, (std::vector<ScanEntry>{{8, 2, {0x11, 0x22, 0x33, 0x44, 0x55, 0x03}}}));

    const auto list = client.exchange(buildQueryDeviceListFrame());
    ASSERT_EQ(list.size(), 1u);
    // The third value is the area: sub-device 1 starts at 255, not assigned, and is listed with 3
    // after the area change below.
    EXPECT_EQ(decodeDeviceList(list[0])->entries, (std::vector<DeviceListEntry>{{8, 0, 0, 90}, {4, 1, 255, 75}}));

    const auto address = client.exchange(buildQueryMacFrame(1));
    ASSERT_EQ(address.size(), 1u);
    EXPECT_EQ(decodeAddressReply(address[0]), (AddressReply{1, {0x11, 0x22, 0x33, 0x44, 0x55, 0x02}}));

    const DeviceAddress second{0x11, 0x22, 0x33, 0x44, 0x55, 0x02};
    const auto done = client.exchange(buildChangeAreaFrame(1, 3, second));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(validateFrame(done[0]), reply::kAreaChangeDone);
    EXPECT_EQ(sim.profile().bound.at(1).areaIndex, 3);

    // Placing the found one binds it there; the scan no longer reports it.
    const DeviceAddress third{0x11, 0x22, 0x33, 0x44, 0x55, 0x03};
    // Index 2, area 1 and the scanned address go in; the list then shows the new entry as 8, 2, 1,
    // 0.
    EXPECT_EQ(validateFrame(client.exchange(buildChangeAreaFrame(2, 1, third)).at(0)), reply::kAreaChangeDone);
    EXPECT_EQ(decodeDeviceList(client.exchange(buildQueryDeviceListFrame()).at(0))->entries,
              (std::vector<DeviceListEntry>{{8, 0, 0, 90}, {4, 1, 3, 75}, {8, 2, 1, 0}}));
    EXPECT_TRUE(sim.profile().found.empty());

    // Starting from the current profile keeps the bindings made so far, so that only the outcome
    // of an area change differs.
    DeviceProfile failing = sim.profile();
    failing.areaChangeSucceeds = false;
    sim.setProfile(failing);
    const auto failed = client.exchange(buildChangeAreaFrame(1, 4, second));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(validateFrame(failed[0]), reply::kAreaChangeFailed);

    // Unbound sub-devices are free again: the next scan finds them, not assigned.
    client.exchange(buildUnbindFrame(false, 1, second), 0);
    // No reply is expected to an unbind, so its effect is read from the profile: three bound less
    // sub-device 1 leaves two.
    EXPECT_EQ(sim.profile().bound.size(), 2u);
    EXPECT_EQ(decodeScanResult(client.exchange(buildScanFrame()).at(0))->entries,
              (std::vector<ScanEntry>{{4, 1, second}}));
    // With true all remaining sub-devices are freed at once, whatever the index and address, here
    // 0 and empty.
    client.exchange(buildUnbindFrame(true, 0, {}), 0);
    EXPECT_TRUE(sim.profile().bound.empty());
    EXPECT_EQ(decodeScanResult(client.exchange(buildScanFrame()).at(0))->entries,
              (std::vector<ScanEntry>{{4, 1, second}, {8, 0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x01}}, {8, 2, third}}));
    // Sub-devices 1 and 2 had areas 3 and 1 while bound; being freed has to reset both to 255.
    for (const auto& freed : sim.profile().found) EXPECT_EQ(freed.areaIndex, 255);
}

TEST(DeviceSimulator, MisbehaviourOnRequest) {
    DeviceSimulator sim(DeviceProfile::lightBar());
    Client client(sim);
    sim.setReplyStyle(ReplyStyle::silent);
    EXPECT_TRUE(client.exchange(buildIdentifyFrame(), 0).empty());
    // A silent simulator still receives and counts the frame; only the answer is held back.
    EXPECT_EQ(sim.receivedCount(), 1u);

    sim.setReplyStyle(ReplyStyle::noisy);
    // The reply has to come out of the assembler as a frame despite the noise.
    EXPECT_EQ(client.exchange(buildIdentifyFrame()).size(), 1u);

    sim.setReplyStyle(ReplyStyle::broken);
    // Expecting nothing makes exchange() listen for its full 50 ms, which gives the damaged reply
    // time to arrive and raise the bad-frame flag.
    EXPECT_TRUE(client.exchange(buildIdentifyFrame(), 0).empty());
    EXPECT_TRUE(client.sawBadFrame());

    // Copied before vanish(), so the check afterwards looks for the name that was in use.
    const std::string path = sim.portPath();
    sim.vanish();
    EXPECT_TRUE(sim.vanished());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DeviceSimulatorProgram, PrintsItsPortAndAnswers) {
    test::ChildProcess program(LUXA_DEVSIM_PROGRAM,
                               {.arguments = {"--manager"}, .environment = {}, .workingDir = {}, .stderrFile = {}});
    // The program prints its port on its first line; find the newest pseudo-terminal
    // it opened through /proc instead of parsing its output.
    std::string port;
    // The program needs time to start and open its terminal, so its descriptors are listed again
    // every 5 ms for up to 3 s. A folder that cannot be opened or a link that cannot be read
    // reports through `ec` and leads to another try.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (port.empty() && std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(program.pid()) + "/fd", ec)) {
            const auto target = std::filesystem::read_symlink(entry.path(), ec).string();
            // The ptmx node creates terminals and is no port itself; a numbered one such as
            // /dev/pts/3 is.
            if (target.starts_with("/dev/pts/") && target != "/dev/pts/ptmx") port = target;
        }
        if (port.empty()) ::poll(nullptr, 0, 5);
    }
    ASSERT_FALSE(port.empty());
    auto line = serial::openSerialLine(port);
    ASSERT_TRUE(line->write(buildIdentifyFrame()));
    FrameAssembler assembler;
    std::vector<Bytes> frames;
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (frames.empty() && std::chrono::steady_clock::now() < until) {
        // The reply may arrive in pieces; the assembler keeps what it has between reads, so the
        // loop feeds it until a frame is complete.
        auto result = assembler.feed(line->read(255), std::chrono::steady_clock::now());
        frames = result.frames;
        if (frames.empty()) ::poll(nullptr, 0, 5);
    }
    ASSERT_EQ(frames.size(), 1u);
    // Started with --manager, the program identifies with product type 10.
    EXPECT_EQ(decodeIdentifyReply(frames[0])->productType, 10);
    program.kill();
}

}  // namespace
}  // namespace luxa::devsim
