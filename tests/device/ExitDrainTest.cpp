// The device thread's kill at the exit: the lights-off frames still waiting (or
// not even built yet) go to the ports before they close, and a port that does not
// take them cannot hold the exit for more than the drain's budget.

#include <gtest/gtest.h>

#include <deque>

#include "DeviceThreadTestSupport.h"
#include "FakeScheduler.h"
#include "device/DeviceCommunicateThread.h"
#include "device/ExitDrain.h"
#include "device/PortConnection.h"
#include "model/LinkedGroup.h"

namespace luxa::device {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using model::RgbColor;
using test::FakeScheduler;

bool isAllBlackColourFrame(const Bytes& frame) {
    // AA 55 01 <length> 00 then r, g, b per lamp, then 0D 0A.
    if (frame.size() < 11 || frame[2] != command::kColor) return false;
    return std::all_of(frame.begin() + 6, frame.end() - 2, [](std::uint8_t b) { return b == 0; });
}

std::vector<Bytes> colourFrames(const FakeDevice& device, Millis from) {
    std::vector<Bytes> out;
    for (const Written& w : device.written) {
        if (w.at >= from && w.bytes.size() > 2 && w.bytes[2] == command::kColor) out.push_back(w.bytes);
    }
    return out;
}

// What the exit posts: every device off (ColorOutput::sendPowerOffRequest(true)).
ColorSendRequest lightsOffForAll() {
    ColorSendRequest request;
    request.sides = model::SideColorSet(model::kNoDeviceId);
    makePowerOffRequest(request, true);
    request.selection.allOff = true;
    return request;
}

ColorSendRequest allRed(const std::string& deviceId) {
    ColorSendRequest request;
    model::SideColorSet sides(deviceId);
    for (auto* list : {&sides.rightBottom, &sides.right, &sides.top, &sides.left, &sides.leftBottom}) {
        list->assign(6, RgbColor{255, 0, 0});
    }
    request.sides = std::move(sides);
    request.forceOnce = true;
    return request;
}

struct NullEndpoint final : PortEndpoint {
    void post(WorkerMessage) override {}
};

TEST(ExitDrain, AKillWritesTheLightsOffThatCameJustBeforeItAndThenClosesThePort) {
    struct Case {
        const char* name;
        bool colourFrameThisTick;  // the port throttle has just passed a frame
    };
    for (const Case c : {Case{"no frame before", false}, Case{"a colour frame on the same tick", true}}) {
        SCOPED_TRACE(c.name);
        FakeScheduler clock;
        FakeBus bus(clock);
        FakeDevice& bar = bus.add("B");
        bar.answer = lightBarAnswers();
        DeviceCommunicateThread main(bus.options());
        ASSERT_TRUE(main.markSpawned(MessagePort(std::make_shared<NullEndpoint>())));
        auto copy = main.clone();
        auto& thread = static_cast<DeviceCommunicateThread&>(*copy);
        thread.runWorker(WorkerEnvironment{&clock, {}}, MessagePort(std::make_shared<NullEndpoint>()));
        thread.handleMessage(WorkerMessage::control(kPauseMessage, false));
        clock.advance(3000ms);  // a multiple of the 60 ms sender tick
        const auto& products = thread.serialPortService()->linkManager().products();
        ASSERT_EQ(products.size(), 1u) << "the bar is identified";

        if (c.colourFrameThisTick) {
            thread.handleMessage(WorkerMessage::data(allRed(products[0]->getIdentityID())));
            clock.advance(60ms);  // the tick queues red; the throttle refuses this port for 30 ms
        }
        const Millis killedAt = clock.elapsed();
        thread.handleMessage(WorkerMessage::data(lightsOffForAll()));
        thread.handleMessage(WorkerMessage::control(kKillMessage, true));

        const std::vector<Bytes> written = colourFrames(bar, killedAt);
        ASSERT_FALSE(written.empty()) << "the lights-off frame went out with the kill, no tick in between";
        EXPECT_TRUE(isAllBlackColourFrame(written.back())) << toHex(written.back());
        EXPECT_FALSE(bar.open);
    }
}

// A line that is still busy with an earlier frame for `busyChecks` checks.
class SlowLine final : public serial::SerialLine {
public:
    SlowLine(std::vector<Bytes>& written, int& busyChecks) : written_(written), busyChecks_(busyChecks) {}
    std::vector<std::uint8_t> read(std::size_t) override { return {}; }
    bool write(std::span<const std::uint8_t> bytes) override {
        if (busyChecks_ != 0) return false;
        written_.emplace_back(bytes.begin(), bytes.end());
        busyChecks_ = kBusyAfterWrite;
        return true;
    }
    bool finishWrites() override {
        if (busyChecks_ == 0) return true;
        if (busyChecks_ > 0) --busyChecks_;
        return false;
    }
    static constexpr int kBusyAfterWrite = 3;

private:
    std::vector<Bytes>& written_;
    int& busyChecks_;
};

// Time that moves only when the drain idles: 1 ms per idle.
struct IdleClock final : Clock {
    MonotonicTime start{};
    int idles = 0;
    MonotonicTime now() const override { return start + Millis(idles); }
};

TEST(ExitDrain, WritesEveryWaitingFrameInOrderEachAfterTheLineTookTheOneBeforeAndGivesUpAtTheDeadline) {
    struct Case {
        const char* name;
        int busyAtStart;  // -1: the line never finishes
        std::size_t framesOut;
        int portsUnfinished;
        int idles;
    };
    // Three frames: the waiting colour frame and two commands; a written frame
    // keeps the line busy for three checks.
    const Case cases[] = {
        {"a line that keeps up", 0, 3, 0, 3 * SlowLine::kBusyAfterWrite},
        {"a line that never finishes", -1, 0, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScheduler scheduler;
        std::vector<Bytes> written;
        int busy = c.busyAtStart;
        ComPort port("P", scheduler, [&](const std::string&) { return std::make_unique<SlowLine>(written, busy); });
        auto connection = std::make_shared<PortConnection>(port, scheduler);
        connection->openPort();
        const Bytes black = buildLightBarColorFrame(std::vector<WireColor>(4));
        connection->enqueue(buildIdentifyFrame(), true);
        connection->enqueue(black, true);
        connection->enqueue(buildQueryDeviceListFrame(), true);

        IdleClock clock;
        const DrainReport report =
            drainWriteQueues({connection}, clock, clock.now() + kExitDrainBudget, [&] { ++clock.idles; });

        EXPECT_EQ(report.ports, 1);
        EXPECT_EQ(written.size(), c.framesOut);
        EXPECT_EQ(report.framesWritten, static_cast<int>(c.framesOut));
        EXPECT_EQ(report.portsUnfinished, c.portsUnfinished);
        EXPECT_EQ(clock.idles, c.idles) << "waits only while the line is busy, never past the deadline";
        if (c.framesOut == 3) {
            EXPECT_EQ(written, (std::vector<Bytes>{buildIdentifyFrame(), black, buildQueryDeviceListFrame()}));
        }
        EXPECT_EQ(connection->queuedCount(), 3 - c.framesOut) << "what did not get out stays queued";
    }
}

TEST(ExitDrain, TheLogLineSaysWhatWasWrittenAndWhatWasNot) {
    EXPECT_EQ(describeDrain(DrainReport{1, 1, 0}), "DeviceCommunicateThread: 1 frame written to 1 port before closing");
    EXPECT_EQ(describeDrain(DrainReport{2, 3, 1}),
              "DeviceCommunicateThread: 3 frames written to 2 ports before closing; "
              "1 port did not take every frame in time");
}

}  // namespace
}  // namespace luxa::device
