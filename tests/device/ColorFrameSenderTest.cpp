// Colour frame sender: the 60 ms tick over the latest request of every device,
// on a fake scheduler with a fake device thread.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "FakeScheduler.h"
#include "device/colour/ColorFrameSender.h"
#include "device/colour/PortWriteQueue.h"

namespace luxa::device {
namespace {

using model::DeviceLightModelSendType;
using model::RgbColor;
using namespace std::chrono_literals;

const RgbColor kRed{255, 0, 0};
const RgbColor kGreen{0, 255, 0};
const RgbColor kBlack{0, 0, 0};

// An accepted frame is kept twice: a copy goes into handed and the frame itself into a real
// PortWriteQueue. The queue may replace a waiting colour frame with a newer one, so the tests
// count frames in handed, which loses none.
class FakeConnection : public FrameSink {
public:
    explicit FakeConnection(std::string name) : name_(std::move(name)) {}
    const std::string& portName() const override { return name_; }
    bool isOpened() const override { return open; }
    bool enqueue(Bytes bytes, bool mustSend) override {
        if (!accept) return false;
        // The copy has to be taken before the next line moves the bytes away.
        handed.push_back(PortWriteItem{bytes, mustSend});
        return queue.enqueue(std::move(bytes), mustSend);
    }

    bool open = true;
    bool accept = true;
    std::vector<PortWriteItem> handed;  // every frame the sender queued
    PortWriteQueue queue;

private:
    std::string name_;
};

class FakeLink : public SenderLink {
public:
    const model::ProductList* productList() const override { return attached ? &products : nullptr; }
    std::vector<FrameSink*> connectionsOf(const std::string& portName) override {
        std::vector<FrameSink*> out;
        if (const auto it = connections.find(portName); it != connections.end()) out.push_back(it->second.get());
        return out;
    }
    void setPageCode(int code) override { pageCode = code; }
    void executeExtraCommand(const model::ProductModel& product, const ExtraSendCommand& command) override {
        executed.emplace_back(product.getIdentityID(), command.command);
    }

    // The fake is keyed by the product's port, so a second product on the same port would replace
    // the first fake and leave earlier references dangling. Different ports do not disturb each
    // other: each fake lives on the heap, so references returned here survive later insertions.
    FakeConnection& connect(const std::shared_ptr<model::ProductModel>& product) {
        products.push_back(product);
        auto& slot = connections[product->port];
        slot = std::make_unique<FakeConnection>(product->port);
        return *slot;
    }

    bool attached = true;
    model::ProductList products;
    std::map<std::string, std::unique_ptr<FakeConnection>> connections;
    int pageCode = 0;
    std::vector<std::pair<std::string, ExtraSendCommandEnum>> executed;
};

std::shared_ptr<model::LightBarModel> makeBar(const std::string& port) {
    auto bar = std::make_shared<model::LightBarModel>();
    bar->type = 1;
    bar->name = "bar";
    bar->port = port;
    return bar;
}

std::shared_ptr<model::ProductWirelessManagerModel> makeManager(const std::string& port) {
    auto manager = std::make_shared<model::ProductWirelessManagerModel>();
    manager->type = 10;
    manager->name = "manager";
    manager->port = port;
    auto sub = std::make_shared<model::K5TSubdeviceModel>();
    sub->deviceIndex = 1;
    sub->areaIndex = 1;
    sub->ledCount = 1;
    manager->wirelessDeviceList.push_back(sub);
    return manager;
}

// Colours that the chain leaves alone (full value, pure hue) and no gains, so
// the lamps on the wire show the request's colour.
ColorSendRequest request(const std::string& id, RgbColor color, bool linked = false) {
    ColorSendRequest r;
    r.sides = model::SideColorSet(id);
    for (Side side : kFlatSideOrder) sideList(*r.sides, side) = {color};
    // With smoothing 0 the posted colour is expected on the wire at the first tick. A value such
    // as 0.65 spreads a change over several ticks, which would break the exact colour checks.
    r.smoothing = 0.0;
    r.applyGains = false;
    r.saturationBoost = false;
    r.selection.isLinkage = linked;
    return r;
}

// Reads a light-bar frame, whose first lamp starts at byte 6. It does not suit a manager frame: in
// AA 55 01 00 06 01 01 01 FF the colour starts at byte 8.
RgbColor firstLamp(const Bytes& frame) {
    // Byte 8 is the last one read, so nine bytes are needed. A shorter frame gives -1 for each
    // channel, which equals none of the expected colours, and the check fails without reading past
    // the end.
    if (frame.size() < 9) return RgbColor{-1, -1, -1};
    return RgbColor{frame[6], frame[7], frame[8]};
}

// Member order matters. The throttle is built on clock, the sender on link and throttle, and the
// timer's callback uses sender and paused. The timer comes last because members are destroyed in
// reverse order, so it goes before what its callback touches.
class SenderTest : public testing::Test {
protected:
    test::FakeScheduler clock;
    model::KeyedThrottle throttle{clock};
    FakeLink link;
    ColorFrameSender sender{link, throttle};
    bool paused = false;
    ScopedTimer timer{clock, clock.every(ColorFrameSender::kSendTick, [this] { sender.senderTick(paused); })};

    void ticks(int n) { clock.advance(ColorFrameSender::kSendTick * n); }
    void post(ColorSendRequest r) { sender.onMainSend(MainSendPayload{std::move(r)}); }
};

// A request for "---" adds no target. The three posts that follow arrive before a tick and replace
// one another, so the tick sends one frame with the last colour, red.
TEST_F(SenderTest, LatestRequestWinsAndNoDeviceIsNeverSent) {
    auto bar = makeBar("COM1");
    auto& port = link.connect(bar);
    const std::string id = bar->getIdentityID();

    post(request("---", kGreen));
    EXPECT_TRUE(sender.targetIds().empty());
    post(request(id, kGreen));
    post(request(id, RgbColor{0, 0, 255}));
    post(request(id, kRed));
    EXPECT_EQ(sender.targetIds(), std::vector<std::string>{id});
    ticks(1);
    ASSERT_EQ(port.handed.size(), 1u);
    EXPECT_EQ(firstLamp(port.handed[0].bytes), kRed);
    EXPECT_FALSE(port.handed[0].mustSend);
    EXPECT_EQ(port.handed[0].bytes.size(), 7u + 1 + 3 * 32);
}

// Tick 1 sends, ticks 2 to 50 find the same colours and stay silent, tick 51 sends again, then 52
// to 100 are silent and 101 sends. At 60 ms a tick that is a resend every 3 seconds.
TEST_F(SenderTest, UnchangedColoursGoOutAgainOnThe50thIdenticalTick) {
    auto bar = makeBar("COM1");
    auto& port = link.connect(bar);
    post(request(bar->getIdentityID(), kRed));
    ticks(1);  // first frame
    ticks(49);
    EXPECT_EQ(port.handed.size(), 1u);
    ticks(1);  // the 50th identical tick
    EXPECT_EQ(port.handed.size(), 2u);
    ticks(49);
    EXPECT_EQ(port.handed.size(), 2u);
    ticks(1);
    EXPECT_EQ(port.handed.size(), 3u);
}

// The first tick sends and the second is silent because nothing changed. Reposting the same red
// with forceOnce makes the third tick send, and the fourth and fifth are silent again, which gives
// two frames in five ticks.
TEST_F(SenderTest, ForceOnceSendsExactlyOnceMore) {
    auto bar = makeBar("COM1");
    auto& port = link.connect(bar);
    const std::string id = bar->getIdentityID();
    post(request(id, kRed));
    ticks(2);
    auto again = request(id, kRed);
    again.forceOnce = true;
    post(again);
    ticks(3);
    EXPECT_EQ(port.handed.size(), 2u);
    EXPECT_FALSE(sender.chain().latest(id)->forceOnce);
}

// A false entry in powerById overrides the colours of the device's own request, so red is posted
// but black goes out. Off frames do not wait for a change of colour: four ticks give four frames.
TEST_F(SenderTest, PowerOffEntrySendsBlackEveryTickAndLeavesOthersAlone) {
    auto one = makeBar("COM1");
    auto two = makeBar("COM2");
    auto& portOne = link.connect(one);
    auto& portTwo = link.connect(two);
    auto off = request(one->getIdentityID(), kRed);
    off.selection.powerById[one->getIdentityID()] = false;
    // A true entry carried in another device's request must not drive this one: COM2 shows green,
    // from its own request, once in four ticks.
    off.selection.powerById[two->getIdentityID()] = true;
    post(off);
    post(request(two->getIdentityID(), kGreen));
    ticks(4);
    ASSERT_EQ(portOne.handed.size(), 4u);  // an off frame on every tick
    for (const auto& item : portOne.handed) {
        EXPECT_TRUE(item.mustSend);
        EXPECT_EQ(item.bytes.size(), 7u + 1 + 3 * 32);
        EXPECT_EQ(firstLamp(item.bytes), kBlack);
    }
    ASSERT_EQ(portTwo.handed.size(), 1u);
    EXPECT_EQ(firstLamp(portTwo.handed[0].bytes), kGreen);
}

// While paused, an ordinary request yields no frame even when forced, but a power-off request
// still gets through on each tick, so the lights can be switched off from a paused thread.
TEST_F(SenderTest, PausedThreadSendsOnlyLightsOff) {
    auto bar = makeBar("COM1");
    auto& port = link.connect(bar);
    const std::string id = bar->getIdentityID();
    paused = true;
    auto forced = request(id, kRed);
    forced.forceOnce = true;
    post(forced);
    ticks(2);
    EXPECT_TRUE(port.handed.empty());
    EXPECT_FALSE(sender.chain().latest(id)->forceOnce);  // used up without a frame

    auto off = request(id, kRed);
    makePowerOffRequest(off, false);
    post(off);
    ticks(2);
    EXPECT_EQ(port.handed.size(), 2u);
}

// A linked request throws out the single target posted before it, so COM1 shows the group's red
// and not the green waiting from its own request. The group id is then the one target, yet each
// connected product gets a frame.
TEST_F(SenderTest, LinkedGroupDrivesEveryDeviceAndShrinksTheTargets) {
    auto one = makeBar("COM1");
    auto two = makeBar("COM2");
    auto manager = makeManager("COM3");
    auto& portOne = link.connect(one);
    auto& portTwo = link.connect(two);
    auto& portThree = link.connect(manager);
    post(request(one->getIdentityID(), kGreen));
    auto group = request("999999-linkName", kRed, true);
    // The fake's page code starts at 0, so finding 1 after the tick shows that the request's page
    // index was passed on to the link.
    group.selection.topPageIndex = 1;
    post(group);
    ticks(1);
    EXPECT_EQ(sender.targetIds(), std::vector<std::string>{"999999-linkName"});
    EXPECT_EQ(link.pageCode, 1);
    for (FakeConnection* port : {&portOne, &portTwo}) {
        ASSERT_EQ(port->handed.size(), 1u);
        EXPECT_EQ(firstLamp(port->handed[0].bytes), kRed);
    }
    ASSERT_EQ(portThree.handed.size(), 1u);
    // manager frame: count 1, sub-device 1 with 1 lamp of the right side's colour
    EXPECT_EQ(toHex(portThree.handed[0].bytes), "AA 55 01 00 06 01 01 01 FF 00 00 0D 0A");

    // The single device's id comes back only with its next request.
    post(request(one->getIdentityID(), kGreen));
    ticks(1);
    EXPECT_EQ(sender.targetIds(), std::vector<std::string>{one->getIdentityID()});
}

// A linked request addresses both products and the send type then narrows them: TERVO leaves out
// the manager, WIRELESS leaves out the bar, COMMON and ALLSEND keep both.
TEST_F(SenderTest, SendTypesReachOnlyTheirProducts) {
    auto bar = makeBar("COM1");
    auto manager = makeManager("COM3");
    auto& barPort = link.connect(bar);
    auto& managerPort = link.connect(manager);

    struct Case {
        DeviceLightModelSendType type;
        bool barGets;
        bool managerGets;
    };
    const Case cases[] = {
        {DeviceLightModelSendType::COMMON, true, true},
        {DeviceLightModelSendType::TERVO, true, false},
        {DeviceLightModelSendType::WIRELESS, false, true},
        {DeviceLightModelSendType::ALLSEND, true, true},
    };
    RgbColor color{10, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(model::enumText(c.type));
        barPort.handed.clear();
        managerPort.handed.clear();
        // Red runs through 50, 90, 130 and 170, which stays within a byte. With a repeated colour
        // the frame would be held back as unchanged and look like a routing error.
        color.r += 40;  // new colours, so a frame is due
        auto r = request("999999-linkName", color, true);
        r.deviceLightModelSendType = c.type;
        r.subdeviceColorList = {RgbColor{1, 2, 3}};
        post(r);
        ticks(1);
        EXPECT_EQ(barPort.handed.size(), c.barGets ? 1u : 0u);
        EXPECT_EQ(managerPort.handed.size(), c.managerGets ? 1u : 0u);
        if (c.type == DeviceLightModelSendType::WIRELESS || c.type == DeviceLightModelSendType::ALLSEND) {
            // raw: the manager gets the sub-device colours exactly as posted
            EXPECT_EQ(toHex(managerPort.handed.at(0).bytes), "AA 55 01 00 06 01 01 01 01 02 03 0D 0A");
        }
    }
}

// A frame can be turned down by the throttle of its port or by the port itself. In both cases the
// sender must not count it as sent, or it would look unchanged on the next tick and wait for the
// resend.
TEST_F(SenderTest, ThrottledOrRefusedFrameIsSentAgainOnTheNextTick) {
    auto bar = makeBar("COM1");
    auto& port = link.connect(bar);
    post(request(bar->getIdentityID(), kRed));

    clock.advance(59ms);
    // Takes the pass for COM1 at 59 ms with an interval of 30 ms. The tick at 60 ms comes 1 ms
    // later and is refused; the one at 120 ms comes 61 ms later and gets through.
    ASSERT_TRUE(throttle.tryPass("COM1", 30));  // e.g. a manager poll just before the tick
    clock.advance(1ms);
    EXPECT_TRUE(port.handed.empty());
    EXPECT_EQ(sender.lastSent(bar->getIdentityID()), nullptr);
    ticks(1);
    ASSERT_EQ(port.handed.size(), 1u);

    post(request(bar->getIdentityID(), kGreen));
    port.accept = false;
    ticks(1);
    port.accept = true;
    ticks(1);
    ASSERT_EQ(port.handed.size(), 2u);
    EXPECT_EQ(firstLamp(port.handed[1].bytes), kGreen);
}

// The hold outlasts the request that set it. Neither the single power-off nor a later green for
// COM2 lifts it, so three ticks give three black frames on each port. A request for the linked
// group ends it.
TEST_F(SenderTest, AllLightsOffHoldsEveryDeviceOff) {
    auto one = makeBar("COM1");
    auto two = makeBar("COM2");
    auto& portOne = link.connect(one);
    auto& portTwo = link.connect(two);
    post(request(one->getIdentityID(), kGreen));

    // As the exit sequence does: all lights off, then the current device off.
    auto all = request(one->getIdentityID(), kGreen);
    makePowerOffRequest(all, true);
    all.selection.allOff = true;
    post(all);
    auto single = request(one->getIdentityID(), kGreen);
    single.selection.powerById[one->getIdentityID()] = false;
    makePowerOffRequest(single, false);
    post(single);
    // A running effect keeps posting colours.
    post(request(two->getIdentityID(), kGreen));
    ticks(3);
    for (FakeConnection* port : {&portOne, &portTwo}) {
        ASSERT_EQ(port->handed.size(), 3u);
        for (const auto& item : port->handed) EXPECT_EQ(firstLamp(item.bytes), kBlack);
    }

    post(request("999999-linkName", kRed, true));  // the group is driven again
    ticks(1);
    EXPECT_EQ(firstLamp(portOne.handed.back().bytes), kRed);
}

TEST_F(SenderTest, NothingHappensWithoutServiceOrProducts) {
    auto bar = makeBar("COM1");
    post(request(bar->getIdentityID(), kRed));
    ticks(2);  // no products
    link.attached = false;
    link.connect(bar);
    ticks(2);
    EXPECT_TRUE(link.connections.at("COM1")->handed.empty());
    // An extra command enters the same way as colours. With no product list there is nothing to
    // match its id against, so nothing is executed.
    sender.onMainSend(ExtraSendCommand{bar->getIdentityID(), std::nullopt, ExtraSendCommandEnum::wirelessManagerScan, {}});
    EXPECT_TRUE(link.executed.empty());
}

// The commands run at once, without a tick, and executed keeps their order. A plain id reaches one
// product, a linked selection reaches several, and an id that matches nothing reaches none: 1 + 2
// + 3 + 1 + 0 gives the seven entries expected.
TEST_F(SenderTest, ExtraCommandsGoToTheirProducts) {
    auto bar = makeBar("COM1");
    auto managerOne = makeManager("COM2");
    auto managerTwo = makeManager("COM3");
    link.connect(bar);
    link.connect(managerOne);
    link.connect(managerTwo);
    model::DeviceSelectionState linked;
    linked.isLinkage = true;

    using E = ExtraSendCommandEnum;
    sender.onExtraCommand({managerTwo->getIdentityID(), std::nullopt, E::wirelessManagerQueryDeviceList, {}});
    sender.onExtraCommand({"999999-linkName", linked, E::wirelessManagerScan, {}});
    sender.onExtraCommand({"999999-linkName", linked, E::wirelessManagerUnBindAll, {}});
    sender.onExtraCommand({bar->getIdentityID(), model::DeviceSelectionState{}, E::lightDirectionAndReversalColor,
                           LightDirectionData{model::LightEffectDirectionEnum::top, true}});
    sender.onExtraCommand({"1-COM9-none", std::nullopt, E::wirelessManagerScan, {}});

    const std::vector<std::pair<std::string, E>> expected{
        {managerTwo->getIdentityID(), E::wirelessManagerQueryDeviceList},
        // linked scan: list order, stopping after the first manager
        {bar->getIdentityID(), E::wirelessManagerScan},
        {managerOne->getIdentityID(), E::wirelessManagerScan},
        // other linked commands: every product
        {bar->getIdentityID(), E::wirelessManagerUnBindAll},
        {managerOne->getIdentityID(), E::wirelessManagerUnBindAll},
        {managerTwo->getIdentityID(), E::wirelessManagerUnBindAll},
        {bar->getIdentityID(), E::lightDirectionAndReversalColor},
    };
    EXPECT_EQ(link.executed, expected);
}

// A sender ticked as the device thread ticks it: on every beat, or sleeping
// through the quiet ticks it names and handing them to the tick that ends the
// sleep (a request ends it at the next beat).
struct BeatDrivenSender {
    BeatDrivenSender(test::FakeScheduler& clock, bool sleeps) : throttle(clock), sleeps(sleeps) {
        auto bar = makeBar("COM1");
        id = bar->getIdentityID();
        port = &link.connect(bar);
    }
    // One beat of the device thread. A tick at beat 10 that names 49 quiet ticks sets wakeAt to 10
    // + 1 + 49 = 60. Beats 11 to 59 return early, and beat 60 ticks with 60 - 10 - 1 = 49 passed
    // over, so the sender can catch up on the ticks it slept through.
    void beat(long n) {
        if (sleeps && n < wakeAt) return;
        sender.senderTick(false, lastTick >= 0 ? n - lastTick - 1 : 0);
        lastTick = n;
        ++ticksRun;
        wakeAt = n + 1 + sender.quietTicks();
        for (; seen < port->handed.size(); ++seen) frames.emplace_back(n, port->handed[seen].bytes);
    }
    // Asks the sender once the request is in. Zero quiet ticks means there is work to do, so
    // wakeAt drops to 0 and the next beat ticks. If quiet ticks remain, the sleep goes on.
    void post(ColorSendRequest r) {
        sender.onMainSend(MainSendPayload{std::move(r)});
        if (sender.quietTicks() == 0) wakeAt = 0;
    }

    model::KeyedThrottle throttle;
    FakeLink link;
    ColorFrameSender sender{link, throttle};
    FakeConnection* port = nullptr;
    std::string id;
    bool sleeps;
    long wakeAt = 0;
    long lastTick = -1;
    int ticksRun = 0;
    std::size_t seen = 0;
    std::vector<std::pair<long, Bytes>> frames;  // beat, frame
};

// Both senders get the same requests on the same clock but have their own throttle and link, so
// neither affects the other. The sleeping one must match in beat and in bytes.
TEST(SenderSleep, ASettledSenderSleepsTillTheResendAndSendsAtTheSameTicksAsOneTickingEveryBeat) {
    test::FakeScheduler clock;
    BeatDrivenSender everyBeat(clock, false);
    BeatDrivenSender sleeping(clock, true);
    auto faded = [](const std::string& id, RgbColor colour) {
        auto r = request(id, colour);
        r.smoothing = 0.65;
        return r;
    };
    // beat -> what arrives just before it.
    std::map<long, std::function<ColorSendRequest(const std::string&)>> arrivals{
        {0, [&](const std::string& id) { return faded(id, kRed); }},
        {5, [&](const std::string& id) { return faded(id, kGreen); }},  // a fade over many ticks
        {140, [&](const std::string& id) { return faded(id, kGreen); }},  // the same colours again
        {203, [&](const std::string& id) {
             auto r = faded(id, kGreen);
             // A forced repeat of colours already shown has to break the sleep, or its frame would
             // come late.
             r.forceOnce = true;
             return r;
         }},
        {260, [&](const std::string& id) { return faded(id, RgbColor{0, 0, 255}); }},
        {261, [&](const std::string& id) { return faded(id, RgbColor{0, 0, 255}); }},
    };
    constexpr long kBeats = 420;
    for (long n = 0; n < kBeats; ++n) {
        if (const auto it = arrivals.find(n); it != arrivals.end()) {
            everyBeat.post(it->second(everyBeat.id));
            sleeping.post(it->second(sleeping.id));
        }
        clock.advance(ColorFrameSender::kSendTick);
        everyBeat.beat(n);
        sleeping.beat(n);
    }
    ASSERT_GT(everyBeat.frames.size(), 10u);
    // An assertion and not an expectation, because the loop below indexes both lists by the length
    // of one.
    ASSERT_EQ(sleeping.frames.size(), everyBeat.frames.size());
    for (std::size_t i = 0; i < everyBeat.frames.size(); ++i) {
        EXPECT_EQ(sleeping.frames[i].first, everyBeat.frames[i].first) << "frame " << i;
        EXPECT_EQ(sleeping.frames[i].second, everyBeat.frames[i].second) << "frame " << i;
    }
    // Resends 50 ticks apart once the fades have settled.
    EXPECT_EQ(everyBeat.frames.back().first - everyBeat.frames[everyBeat.frames.size() - 2].first, 50);
    // 420 / 4 gives 105, so the sleeper must get by with fewer than 105 ticks where the other
    // sender takes 420.
    EXPECT_LT(sleeping.ticksRun, kBeats / 4) << "a settled output does not tick every beat";
}

// A waiting colour frame is overwritten in place, so red gives way to green and green to blue
// while the slot stays between the two commands. Five calls leave three items: scan, blue, list.
TEST(PortWriteQueue, ColourFramesReplaceEachOtherCommandsKeepTheirOrder) {
    PortWriteQueue queue;
    const Bytes scan = buildScanFrame();
    const Bytes list = buildQueryDeviceListFrame();
    const std::vector<WireColor> red{{255, 0, 0}};
    const std::vector<WireColor> green{{0, 255, 0}};
    const std::vector<WireColor> blue{{0, 0, 255}};
    queue.enqueue(scan, true);
    queue.enqueue(buildLightBarColorFrame(red), true);  // a lights-off style frame
    queue.enqueue(list, true);
    queue.enqueue(buildLightBarColorFrame(green), false);
    queue.enqueue(buildLightBarColorFrame(blue), false);
    ASSERT_EQ(queue.size(), 3u);

    std::vector<PortWriteItem> wire;
    for (int i = 0; i < 4; ++i) {
        queue.writeTick([&](ByteView bytes, bool mustSend) {
            wire.push_back(PortWriteItem{Bytes(bytes.begin(), bytes.end()), mustSend});
            return true;
        });
    }
    ASSERT_EQ(wire.size(), 3u);
    EXPECT_EQ(wire[0].bytes, scan);
    EXPECT_EQ(wire[1].bytes, buildLightBarColorFrame(blue));  // newest colours, in the waiting frame's place
    // Blue was queued with mustSend false. It takes on the true of the red frame it displaced, so
    // the urgency of a lights-off frame is not lost.
    EXPECT_TRUE(wire[1].mustSend);
    EXPECT_EQ(wire[2].bytes, list);
    EXPECT_TRUE(queue.empty());
}

// A device thread in miniature: the sender's tick and one port with its 60 ms
// write timer, colours posted faster than either, a poll command every 3 s.
TEST(PortWriteQueue, StaysBoundedAtFullRateAndTheNewestColoursReachTheWireWithinTwoWriteTicks) {
    test::FakeScheduler clock;
    model::KeyedThrottle throttle(clock);
    FakeLink link;
    auto bar = makeBar("COM1");
    FakeConnection& port = link.connect(bar);
    ColorFrameSender sender(link, throttle);

    struct Written {
        Millis at;
        Bytes bytes;
        std::size_t queuedSoFar;  // colour frames queued before this write
    };
    std::vector<Written> wire;
    std::vector<std::pair<Millis, Bytes>> queuedColours;  // (time, frame) of every colour frame queued
    std::size_t largestQueue = 0;
    int commandsQueued = 0;

    ScopedTimer writeTimer(clock, clock.every(60ms, [&] {
        port.queue.writeTick([&](ByteView bytes, bool) {
            wire.push_back({clock.elapsed(), Bytes(bytes.begin(), bytes.end()), queuedColours.size()});
            return true;
        });
    }));
    ScopedTimer tick(clock, clock.every(ColorFrameSender::kSendTick, [&] {
        // handed grows with each accepted frame, while the queue may replace one and keep its
        // size. The growth of handed therefore shows whether this tick queued a frame.
        const std::size_t before = port.handed.size();
        sender.senderTick(false);
        if (port.handed.size() > before) queuedColours.emplace_back(clock.elapsed(), port.handed.back().bytes);
        largestQueue = std::max(largestQueue, port.queue.size());
    }));
    int step = 0;
    ScopedTimer producer(clock, clock.every(20ms, [&] {
        ++step;
        // Step 300 gives (44, 1, 255). The red and green pair repeats after 65536 steps and the
        // run has about 30000, so each request brings a new colour.
        RgbColor color{step % 256, (step / 256) % 256, 255};
        auto r = request(bar->getIdentityID(), color);
        r.smoothing = kDefaultSmoothing;
        sender.onMainSend(MainSendPayload{r});
    }));
    ScopedTimer poll(clock, clock.every(3000ms, [&] {
        port.queue.enqueue(buildQueryDeviceListFrame(), true);
        ++commandsQueued;
    }));

    clock.advance(60ms * 10000);
    // The sources stop first while the write timer keeps running, so the queue can only drain.
    // Three write ticks cover the two items it may hold.
    producer.reset();
    poll.reset();
    tick.reset();
    clock.advance(60ms * 3);  // the queue drains
    EXPECT_TRUE(port.queue.empty());

    // Room for one waiting colour frame plus one poll command.
    EXPECT_LE(largestQueue, 2u);
    ASSERT_GT(queuedColours.size(), 9000u);
    int commandsWritten = 0;
    for (const Written& w : wire) {
        if (!PortWriteQueue::isColorFrame(w.bytes)) {
            ++commandsWritten;
            continue;
        }
        // The frame written is the newest colour frame queued by now...
        ASSERT_GT(w.queuedSoFar, 0u);
        // queuedSoFar is a count, so the newest frame sits at count - 1. The assertion above keeps
        // a zero from wrapping round to a huge index.
        const auto& newest = queuedColours[w.queuedSoFar - 1];
        ASSERT_EQ(w.bytes, newest.second) << "at " << w.at.count() << " ms";
        // ...and it waited at most two write ticks.
        EXPECT_LE((w.at - newest.first).count(), 120) << "at " << w.at.count() << " ms";
    }
    EXPECT_EQ(commandsWritten, commandsQueued);  // no command dropped
}

}  // namespace
}  // namespace luxa::device
