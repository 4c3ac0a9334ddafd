// The device thread on fake ports and the FakeScheduler: scan, identify, polls,
// write queues, the receive path and the report.

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <set>

#include "DeviceThreadTestSupport.h"
#include "FakeScheduler.h"
#include "device/DeviceCommunicateThread.h"
#include "device/SerialPortService.h"

namespace luxa::device {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using model::ProductWirelessManagerModel;
using test::FakeScheduler;

// Keeps the order of the list, so comparing its result with a literal vector checks the order of
// the products as well as which ports are present.
std::vector<std::string> ports(const model::ProductList& products) {
    std::vector<std::string> out;
    for (const auto& p : products) out.push_back(p->port);
    return out;
}

// Member order matters: the bus is built on the clock, and the service is declared after clock,
// bus and log so that it is destroyed before them. A test adds its devices to the bus, calls
// start() and then moves the clock; nothing happens on its own between two moves.
struct ServiceFixture : ::testing::Test {
    FakeScheduler clock;
    FakeBus bus{clock};
    std::vector<std::string> log;
    std::unique_ptr<SerialPortService> service;
    // Pairs each status with the fake time of its arrival, so a test can check when a report came
    // and not only what it held.
    struct Report {
        Millis at;
        DeviceFindStatus status;
    };
    std::vector<Report> reports;

    // The tests that use this call it before the clock has moved, so the service's time zero is
    // the clock's zero and the instants in the expectations are absolute. Setting the listener
    // after construction loses nothing, as the first report comes at 1000 ms.
    void start() {
        service = std::make_unique<SerialPortService>(clock, bus.options(&log));
        service->setReportListener([this](const DeviceFindStatus& r) { reports.push_back({clock.elapsed(), r}); });
    }
    // Takes an absolute instant, unlike advance(), which takes a distance. The instant must not
    // lie before the current one. Work due exactly at the instant is run too: stopping at 2000ms
    // includes the scan of that second.
    void runUntil(Millis at) { clock.advance(at - clock.elapsed()); }
    DeviceLinkManager& link() { return service->linkManager(); }
    // Gives null both for a port without a product and for a product of another type, so callers
    // assert on the result before they use it. The shared pointer keeps the object alive even if
    // the link later replaces the product.
    std::shared_ptr<ProductWirelessManagerModel> managerOn(const std::string& port) {
        for (const auto& p : link().products()) {
            if (p->port == port) return std::dynamic_pointer_cast<ProductWirelessManagerModel>(p);
        }
        return nullptr;
    }
};

// ---- timers ----------------------------------------------------------------------

TEST_F(ServiceFixture, ScansAndReportsEverySecondPollsManagersFrom3100msAndWritesOnA60msTick) {
    // The first list is what the fake manager names as bound and ends up in wirelessDeviceList;
    // the second is what a scan finds and ends up in findWirelessDeviceList.
    bus.add("M").answer = managerAnswers({{8, 0, 0, 1}, {4, 1, 255, 2}}, {{8, 2, 255, 3}});
    start();
    runUntil(6500ms);

    EXPECT_EQ(bus.listingTimes, (std::vector<Millis>{1000ms, 2000ms, 3000ms, 4000ms, 5000ms, 6000ms}));
    std::vector<Millis> reportTimes;
    for (const auto& r : reports) reportTimes.push_back(r.at);
    // A report goes out at the same fake instant as the port listing, so it can only hold replies
    // that were read before that scan.
    EXPECT_EQ(reportTimes, bus.listingTimes);

    const FakeDevice& m = bus.device("M");
    // The connection is made by the first scan; its write timer ticks at 1060 + 60k.
    EXPECT_EQ(m.writeTimesOf(command::kIdentify), std::vector<Millis>{1060ms});
    // The first manager gets a scan 250 ms after its identify reply was applied (1510).
    EXPECT_EQ(m.writeTimesOf(command::kScan), std::vector<Millis>{1780ms});
    // Polls at 3100 and 6100, queued 15 ms later, written on the next tick.
    EXPECT_EQ(m.writeTimesOf(command::kQueryDeviceList), (std::vector<Millis>{3160ms, 6160ms}));
    // The device list names two sub-devices without known addresses: one query
    // each, one per write tick. The second list finds the addresses known.
    EXPECT_EQ(m.writeTimesOf(command::kQueryAddress), (std::vector<Millis>{3520ms, 3580ms}));

    auto manager = managerOn("M");
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->wirelessDeviceList.size(), 2u);
    EXPECT_EQ(manager->wirelessDeviceList[0]->mac, (std::vector<int>{0x11, 0x22, 0x33, 0x44, 0x55, 1}));
    EXPECT_EQ(manager->wirelessDeviceList[0]->ledCount, 32) << "type 8 entries get the product defaults";
    EXPECT_EQ(manager->wirelessDeviceList[1]->ledCount, 5) << "type 4 entries are the small model";
    ASSERT_EQ(manager->findWirelessDeviceList.size(), 1u);
    EXPECT_EQ(manager->findWirelessDeviceList[0]->areaIndex, 255);
}

TEST_F(ServiceFixture, TwoManagersPolledInOneTickGetTheirQueries15And30msLater) {
    bus.add("M1").answer = managerAnswers({}, {});
    bus.add("M2").answer = managerAnswers({}, {});
    start();
    // Stops exactly on the poll, before either query is queued. The samples that follow all lie
    // before the next write tick at 3160, so a queued frame can still be counted in its queue.
    runUntil(3100ms);
    ASSERT_EQ(link().products().size(), 2u);
    const auto queued = [&](const std::string& port) { return link().findConnection(port)->queuedCount(); };
    runUntil(3114ms);
    EXPECT_EQ(queued("M1") + queued("M2"), 0u);
    // One millisecond separates the two samples, which pins the delay to exactly 15 ms. M2 must
    // still be empty here, because its query is due 30 ms after the poll.
    runUntil(3115ms);
    EXPECT_EQ(queued("M1"), 1u);
    EXPECT_EQ(queued("M2"), 0u);
    runUntil(3130ms);
    EXPECT_EQ(queued("M2"), 1u);
}

// ---- scan, identify, report ------------------------------------------------------------

TEST_F(ServiceFixture, ALightBarIsIdentifiedAndReportedByTheSecondScan) {
    bus.add("A").answer = lightBarAnswers(2);
    start();
    // The scan at 1000 opens the port, the identify leaves at 1060, and the reply is read by a
    // later read poll but before the scan at 2000. The first report is therefore empty and the
    // second holds the bar.
    runUntil(2000ms);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].status.productModelList.empty()) << "the reply comes after the first scan";
    ASSERT_EQ(reports[1].status.productModelList.size(), 1u);
    const auto bar = std::dynamic_pointer_cast<model::LightBarModel>(reports[1].status.productModelList[0]);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->port, "A");
    EXPECT_EQ(bar->name, "Tervo-4");
    EXPECT_EQ(bar->company, model::CompanyEnum::tavrin);
    EXPECT_EQ(bar->ledCount, 32);
    EXPECT_DOUBLE_EQ(bar->redGain, 0.45);
    EXPECT_EQ(reports[1].status.status, "");
    // The second scan finds the port already connected and must reuse that connection instead of
    // opening the port again.
    EXPECT_EQ(bus.device("A").opens, 1);
}

TEST_F(ServiceFixture, DevicesOfAnotherCompanyAreNotDriven) {
    // The reply is well framed, so the receive path accepts it and the connection survives; the
    // product is turned down for its content. The fake gives the same reply whatever frame it
    // gets.
    bus.add("A").answer = [](const Bytes&) { return std::vector<Bytes>{lightBarIdentifyReply(2, 0)}; };
    start();
    runUntil(3100ms);
    EXPECT_TRUE(reports.back().status.productModelList.empty());
    EXPECT_TRUE(bus.device("A").open) << "the connection stays and the port is probed again";
    // One identify for each of the scans at 1000, 2000 and 3000, written on the ticks 1060, 2020
    // and 3040. The run goes on to 3100 because at 3000 the third would still be in the queue.
    EXPECT_EQ(bus.device("A").writtenWithCode(command::kIdentify).size(), 3u);
}

TEST_F(ServiceFixture, AVanishedPortLeavesTheNextReportAndItsConnectionCloses) {
    bus.add("A").answer = lightBarAnswers();
    bus.add("B").answer = lightBarAnswers(3);
    start();
    runUntil(2000ms);
    ASSERT_EQ(ports(reports.back().status.productModelList), (std::vector<std::string>{"A", "B"}));
    // Only takes the port out of the listing. The fake device stays open until the link itself
    // closes it, which is what the check on open below relies on.
    bus.device("A").listed = false;
    runUntil(3000ms);
    // The scan that misses the port removes its product before it reports, so there is no extra
    // second in which a vanished device is still shown.
    EXPECT_EQ(ports(reports.back().status.productModelList), std::vector<std::string>{"B"});
    EXPECT_FALSE(bus.device("A").open);
    EXPECT_EQ(link().connections().size(), 1u);
}

// Adding or refreshing a product must not restore an older product list. After A has gone, further
// replies are applied through C and through an unregistered connection, and neither may change the
// list of ports.
TEST_F(ServiceFixture, ALateIdentifyReplyNeverBringsBackAProductWhosePortIsGone) {
    bus.add("A").answer = lightBarAnswers();
    bus.add("C").answer = lightBarAnswers(3);
    start();
    runUntil(2500ms);
    ASSERT_EQ(ports(link().products()), (std::vector<std::string>{"A", "C"}));
    bus.device("A").listed = false;
    runUntil(3000ms);
    ASSERT_EQ(ports(link().products()), std::vector<std::string>{"C"});
    // C answers once more (a late answer to an earlier identify).
    bus.device("C").inbox.push_back(lightBarIdentifyReply(3));
    // Long enough for a read poll to take the reply and for the next scan to report, so both the
    // live list and the reported one can be checked.
    runUntil(4000ms);
    EXPECT_EQ(ports(link().products()), std::vector<std::string>{"C"});
    EXPECT_EQ(ports(reports.back().status.productModelList), std::vector<std::string>{"C"});

    // A reply on a connection that is not one of the thread's connections adds nothing.
    auto stray = link().makeConnection("Z");
    // The stray connection was made but never passed to addConnection. The frame itself is valid
    // and is handed over directly, so only the missing registration can keep the product out.
    link().handleReplyFrame(stray, lightBarIdentifyReply());
    EXPECT_EQ(ports(link().products()), std::vector<std::string>{"C"});
}

TEST_F(ServiceFixture, ARepeatedIdentifyKeepsTheKnownProductAndADifferentDeviceReplacesIt) {
    bus.add("M").answer = managerAnswers({{8, 0, 0, 1}}, {});
    start();
    // The device list query leaves at 3160 and its reply is read about 350 ms later, so 3600 is
    // past the point where the sub-device is filled in.
    runUntil(3600ms);  // identified, polled, device list applied
    auto manager = managerOn("M");
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->wirelessDeviceList.size(), 1u);
    // Placed in the inbox without a request. Read polls are 500 ms apart, so advancing by 500 ms
    // makes sure that one of them picks it up.
    bus.device("M").inbox.push_back(managerIdentifyReply());
    runUntil(4100ms);
    // Compares pointers, not contents. A new manager object would start with empty lists and would
    // lose the sub-device learned from the earlier poll.
    EXPECT_EQ(managerOn("M"), manager) << "the same device keeps its sub-devices";
    // A different kind of device now answers on the same port. The new product has to take the
    // place of the manager, so the list must still have one entry and not two for one port.
    bus.device("M").inbox.push_back(lightBarIdentifyReply(2));
    runUntil(4600ms);
    ASSERT_EQ(link().products().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<model::LightBarModel>(link().products()[0]), nullptr);
}

// The status belongs to the whole scan, not to the last port probed. Both orders are tried: with
// the busy port first, a later success must not wipe the failure, and with it last, the failure
// must still get into the report.
TEST_F(ServiceFixture, ScanStatusIsUsbOccupyWhenAnyProbeOfTheScanFailed) {
    const struct {
        std::vector<std::string> order;
    } cases[] = {{{"busy", "ok"}}, {{"ok", "busy"}}};
    for (const auto& c : cases) {
        // Each order gets its own clock, bus and service, so nothing learned in the first round
        // affects the second. The fixture's members are not used here.
        FakeScheduler localClock;
        FakeBus localBus(localClock);
        for (const auto& name : c.order) {
            FakeDevice& d = localBus.add(name);
            d.busy = name == "busy";
            d.answer = lightBarAnswers();
        }
        SerialPortService s(localClock, localBus.options());
        std::vector<DeviceFindStatus> got;
        s.setReportListener([&](const DeviceFindStatus& r) { got.push_back(r); });
        localClock.advance(2000ms);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].status, "usbOccupy") << c.order[0];
        EXPECT_EQ(got[1].status, "usbOccupy") << c.order[0];
        // A port that cannot be opened does not hold up the others: the free one is identified and
        // reported while the status still says that a port is occupied.
        EXPECT_EQ(ports(got[1].productModelList), std::vector<std::string>{"ok"});
        // The busy port is tried every second and comes in once it is free.
        localBus.device("busy").busy = false;
        // Two scans are needed. The one at 3000 opens the freed port, and its reply is read in
        // time for the one at 4000, which reports both products and an empty status.
        localClock.advance(2000ms);
        EXPECT_EQ(got.back().status, "");
        EXPECT_EQ(got.back().productModelList.size(), 2u);
        EXPECT_EQ(s.linkManager().connections().size(), 2u);
    }
}

TEST_F(ServiceFixture, AFailedProbeLeavesNoTimerBehindAndASilentPortKeepsOneConnection) {
    bus.add("busy").busy = true;
    // No answer is set, so the port opens normally but is never identified, and each scan probes
    // it again.
    bus.add("silent");
    start();
    runUntil(2000ms);
    // Taken after two scans, when the busy port has already failed twice. Ten more scans follow;
    // if each failed probe left a timer behind, the later count would be higher by at least ten.
    const std::size_t pending = clock.pendingCount();
    runUntil(12000ms);  // the same point of the second: right after a scan
    EXPECT_EQ(clock.pendingCount(), pending) << "timers pile up";
    // The scan at 12000 has only queued its identify, which is written at 12040. The extra 100 ms
    // let it leave, giving twelve identifies for twelve scans and an empty queue.
    runUntil(12100ms);
    EXPECT_EQ(link().connections().size(), 1u);
    EXPECT_EQ(bus.device("silent").opens, 1);
    EXPECT_EQ(bus.device("silent").writtenWithCode(command::kIdentify).size(), 12u) << "one identify per scan";
    EXPECT_EQ(link().findConnection("silent")->queuedCount(), 0u);
    EXPECT_EQ(reports.back().status.status, "usbOccupy");
}

TEST_F(ServiceFixture, AListingErrorEndsThatScanWithoutAReport) {
    bus.add("A").answer = lightBarAnswers();
    DeviceLinkOptions options = bus.options();
    bool fail = false;
    // Keeps the bus's own listing function before it is replaced. The new function captures it by
    // value and the flag by reference, so the test can switch the error on and off while the
    // service is running. The service is built by hand because start() would use the unchanged
    // options.
    auto list = options.listPorts;
    options.listPorts = [&fail, list] {
        if (fail) throw serial::SerialError("Unknown error!");
        return list();
    };
    service = std::make_unique<SerialPortService>(clock, options);
    service->setReportListener([this](const DeviceFindStatus& r) { reports.push_back({clock.elapsed(), r}); });
    runUntil(2000ms);
    fail = true;
    runUntil(3000ms);
    EXPECT_EQ(reports.size(), 2u);
    fail = false;
    runUntil(4000ms);
    // The failed scan at 3000 costs one report but not the scan timer: the next report comes at
    // 4000.
    EXPECT_EQ(reports.size(), 3u);
    // An error while listing is not taken as an empty listing. Otherwise the bar's connection
    // would have been closed and the product would be missing here.
    EXPECT_EQ(reports.back().status.productModelList.size(), 1u);
}

TEST_F(ServiceFixture, AWirelessStateIsReportedOnce) {
    bus.add("M").answer = managerAnswers({}, {});
    start();
    runUntil(2000ms);
    // Arrives just after the report of 2000, so it is read before 3000 and belongs to the third
    // report. The failure frame, placed after 3000, belongs to the fourth. Each report takes the
    // state and resets it, which is why the fifth shows 0 again.
    bus.device("M").inbox.push_back(buildFrame(reply::kAreaChangeDone, {}));
    runUntil(3000ms);
    bus.device("M").inbox.push_back(buildFrame(reply::kAreaChangeFailed, {}));
    runUntil(5000ms);
    std::vector<int> states;
    for (const auto& r : reports) states.push_back(r.status.state);
    EXPECT_EQ(states, (std::vector<int>{0, 0, 1, 2, 0}));
}

// ---- receive path -----------------------------------------------------------------

TEST_F(ServiceFixture, RepliesCutByReadsOrPollsAreJoinedAndOnlyABrokenFrameClosesThePort) {
    const Bytes id = lightBarIdentifyReply();
    // The reply is cut inside the frame, so neither half is complete. The first must be kept until
    // the next read poll brings the rest.
    const Bytes half1(id.begin(), id.begin() + 7);
    const Bytes half2(id.begin() + 7, id.end());
    // The braces create a single element, the entry count. Six bytes for each entry follow, so the
    // payload is 1 + 250 * 6 = 1501 bytes and the framing makes up the rest.
    Bytes bigList{250};  // a device list of 250 entries: 1508 bytes, six reads
    for (int i = 0; i < 250; ++i) bigList.insert(bigList.end(), {8, static_cast<std::uint8_t>(i), 0, 0, 50, 0});
    const Bytes bigListFrame = buildFrame(reply::kDeviceList, bigList);
    Bytes brokenId = id;
    // Only the last byte differs, so the frame has its full length and is recognised as a frame
    // before its end turns out to be wrong. Noise, in contrast, never forms a frame and is skipped
    // without closing the port.
    brokenId.back() = 0x00;

    const struct Case {
        const char* what;
        bool manager;
        std::vector<Bytes> pieces;  // each arrives for a read poll of its own
        bool identified;            // reported by a scan
        bool stillOpen;
    } cases[] = {
        {"whole", false, {id}, true, true},
        {"cut across two polls", false, {half1, half2}, true, true},
        {"noise after a reply", false, {id, Bytes{1, 2, 3}}, true, true},
        {"noise before", false, {Bytes{1, 2, 3}, id}, true, true},
        {"noise only", false, {Bytes{0xAA, 0x00, 0x55, 1, 2, 3, 4, 5, 6, 7}}, false, true},
        {"broken trailer", false, {brokenId}, false, false},
        {"valid then broken in one read", false, {[&] {
             // Joined into one piece, so both frames arrive in the same read. The valid one has
             // identified the bar by the time the broken one closes the connection, and the
             // product must not outlive that connection.
             Bytes b = id;
             b.insert(b.end(), brokenId.begin(), brokenId.end());
             return b;
         }()},
         false, false},  // closed at once: the product goes with its link at the next scan
        {"a list longer than a read", true, {managerIdentifyReply(), bigListFrame}, true, true},
    };
    for (const Case& c : cases) {
        FakeScheduler localClock;
        FakeBus localBus(localClock);
        FakeDevice& d = localBus.add("P");
        SerialPortService s(localClock, localBus.options());
        std::vector<DeviceFindStatus> got;
        s.setReportListener([&](const DeviceFindStatus& r) { got.push_back(r); });
        // The pieces are supplied only after the identify has been written, so they arrive as its
        // reply. The device has no answer function, so it sends nothing beyond these pieces.
        localClock.advance(1000ms + 60ms);  // identify written
        d.later.assign(c.pieces.begin(), c.pieces.end());
        localClock.advance(3000ms);  // six read polls, three more scans
        auto& link = s.linkManager();
        // Two opens mean that a broken frame closed the port and a later scan opened it again. The
        // reopened port stays silent, so those cases end without a product in the last report.
        EXPECT_EQ(d.opens, c.stillOpen ? 1 : 2) << c.what;
        const bool found = !got.back().productModelList.empty();
        EXPECT_EQ(found, c.identified) << c.what;
        if (c.manager && found) {
            auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(link.products()[0]);
            ASSERT_NE(manager, nullptr);
            // Checks that all entries arrived and not just the first read's worth: the list is
            // applied only once the whole frame has been joined.
            EXPECT_EQ(manager->wirelessDeviceList.size(), 250u) << c.what;
        }
    }
}

TEST_F(ServiceFixture, GarbageOnAManagerPortNeverBreaksTheThread) {
    bus.add("M").answer = managerAnswers({{8, 0, 0, 1}}, {});
    start();
    runUntil(2500ms);
    ASSERT_NE(managerOn("M"), nullptr);
    // A fixed seed makes every run feed the same bytes, so a failure can be repeated.
    std::mt19937 random(7);
    const std::uint8_t codes[] = {0x00, 0x02, 0x03, 0x04, 0x05, 0x07, 0x08, 0x09};
    for (int round = 0; round < 300; ++round) {
        // Frames with valid framing and random payloads, and raw random bytes.
        Bytes payload(random() % 40);
        for (auto& b : payload) b = static_cast<std::uint8_t>(random());
        Bytes chunk = buildFrame(codes[random() % std::size(codes)], payload);
        // Every third round overwrites the complete frame, including its framing, but keeps its
        // length. The other rounds get past the framing and test how the payloads are parsed.
        if (round % 3 == 0) {
            for (auto& b : chunk) b = static_cast<std::uint8_t>(random());
        }
        // The same bytes go in at two levels: handleReplyFrame treats them as one finished frame,
        // while onPortData treats them as raw input that still has to be cut into frames. The
        // connection is looked up each time because damaged input may close it.
        link().handleReplyFrame(link().findConnection("M"), chunk);
        link().onPortData(link().findConnection("M"), 0, chunk);
        // 300 rounds of 5 ms make 1.5 s, so scans and read polls run in between and meet whatever
        // state the garbage has left.
        clock.advance(5ms);
    }
    // Gives the periodic work time to run on that state. Getting past this line is the real
    // result, since an exception from a handler or timer would already have failed the test.
    runUntil(clock.elapsed() + 5000ms);
    EXPECT_FALSE(reports.empty());
}

// ---- manager state ------------------------------------------------------------------

struct LinkFixture : ::testing::Test {
    // There is no service here, so no scans, polls or reports run. State changes only through the
    // replies and commands a test gives and through the timers of the link and its connections.
    // The log is declared before the link because the link's callback writes to it.
    FakeScheduler clock;
    FakeBus bus{clock};
    std::vector<std::string> log;
    ComPortCache cache{clock, bus.options().opener};
    DeviceLinkManager link{clock, cache, [this](const std::string& t) { log.push_back(t); }};

    // Does by hand what a scan and an identify reply would do: it publishes the product and
    // registers an open connection on the same port. The device must be on the bus before
    // openPort(), and both halves are needed, as replies and commands are matched to a manager
    // through its port.
    std::shared_ptr<ProductWirelessManagerModel> addManager(const std::string& port) {
        bus.add(port);
        auto manager = std::make_shared<ProductWirelessManagerModel>();
        manager->type = 10;
        manager->port = port;
        manager->name = "USB-RF";
        model::ProductList products = link.products();
        products.push_back(manager);
        link.publishProducts(std::move(products));
        auto connection = link.makeConnection(port);
        connection->openPort();
        link.addConnection(connection);
        return manager;
    }
    // Hands a complete frame straight to the link, without the inbox or a read poll, so its effect
    // is there when the call returns.
    void reply(const std::string& port, std::uint8_t code, const Bytes& payload) {
        link.handleReplyFrame(link.findConnection(port), buildFrame(code, payload));
    }
    // Empties the queue by moving the clock one write tick per waiting frame, then returns only
    // what was written since the call. Two queued frames move the clock by 120 ms; an empty queue
    // moves nothing and gives an empty result. Tests that count milliseconds have to allow for
    // this.
    std::vector<Bytes> queuedFrames(const std::string& port) {
        const std::size_t before = bus.device(port).written.size();
        clock.advance(PortConnection::kWriteTick * static_cast<int>(link.findConnection(port)->queuedCount()));
        std::vector<Bytes> out;
        for (std::size_t i = before; i < bus.device(port).written.size(); ++i) out.push_back(bus.device(port).written[i].bytes);
        return out;
    }
};

TEST_F(LinkFixture, EachManagerHasItsOwnFindNotifyCountdown) {
    auto m1 = addManager("M1");
    auto m2 = addManager("M2");
    // The second byte is the number of devices found; each entry then has a type, an index and six
    // address bytes, here type 8 with index 2.
    const Bytes oneFound{0, 1, 8, 2, 1, 2, 3, 4, 5, 6};
    reply("M1", reply::kScanResult, oneFound);
    clock.advance(500ms);
    reply("M2", reply::kScanResult, oneFound);
    // The flag falls only when two things have happened: its countdown has run out and a report
    // has gone out since the news. Noting the report here leaves the countdowns as the only thing
    // being tested.
    link.noteReportSent();  // the news reached the main thread
    EXPECT_TRUE(m1->isNeedFindNotify);
    EXPECT_TRUE(m2->isNeedFindNotify);
    clock.advance(303ms);  // 803 ms after M1's result
    EXPECT_FALSE(m1->isNeedFindNotify) << "another manager's scan must not freeze this flag";
    EXPECT_TRUE(m2->isNeedFindNotify);
    // 500 + 303 + 500 = 1303 ms since the start, which is 803 ms after M2's result at 500. M1's
    // earlier end has not shortened M2's countdown.
    clock.advance(500ms);  // 803 ms after M2's result
    EXPECT_FALSE(m2->isNeedFindNotify);
    EXPECT_FALSE(link.findNotifyRunning(m1));
    EXPECT_FALSE(link.findNotifyRunning(m2));

    // Two results 500 ms apart: the flag holds until 1.6 s after the second.
    reply("M1", reply::kScanResult, oneFound);
    // The first countdown is still running when the second result comes. The wait then starts
    // again from that result and is longer: 1603 ms instead of the 803 ms of a single result.
    clock.advance(500ms);
    reply("M1", reply::kScanResult, oneFound);
    link.noteReportSent();
    EXPECT_EQ(m1->findNotifyNum, 2);
    clock.advance(1602ms);
    EXPECT_TRUE(m1->isNeedFindNotify);
    clock.advance(1ms);
    EXPECT_FALSE(m1->isNeedFindNotify);
    // The count returns to zero with the flag, so the next single result starts again with the
    // short wait.
    EXPECT_EQ(m1->findNotifyNum, 0);
}

TEST_F(LinkFixture, FindNewsLastsUntilAReportHasCarriedIt) {
    // Reports go once a second, the countdown of one scan ends after 803 ms.
    auto manager = addManager("M1");
    reply("M1", reply::kScanResult, Bytes{0, 1, 8, 2, 1, 2, 3, 4, 5, 6});
    // 1000 ms is past the end of the 803 ms countdown. Dropping the flag at that point would let
    // news that arrives just after one report disappear before the next.
    clock.advance(1000ms);
    EXPECT_TRUE(manager->isNeedFindNotify) << "no report has carried the news yet";
    EXPECT_FALSE(link.findNotifyRunning(manager));
    link.noteReportSent();
    EXPECT_FALSE(manager->isNeedFindNotify) << "carried once: the news is over";
    // Only the notification ends. The devices that were found stay listed.
    EXPECT_EQ(manager->findWirelessDeviceList.size(), 1u);

    // A report during the countdown: the countdown alone ends the news.
    reply("M1", reply::kScanResult, Bytes{0, 1, 8, 2, 1, 2, 3, 4, 5, 6});
    // Here the report comes first and the countdown ends later, at 400 + 403 = 803 ms. With the
    // case above, both orders of the two conditions are covered.
    clock.advance(400ms);
    link.noteReportSent();
    EXPECT_TRUE(manager->isNeedFindNotify);
    clock.advance(403ms);
    EXPECT_FALSE(manager->isNeedFindNotify);
}

TEST_F(LinkFixture, RepliesChangeTheManagerAndTheLog) {
    auto m = addManager("M");
    // The page code has no effect on the reply itself; it is printed in the log line next to the
    // result.
    link.setPageCode(2);
    reply("M", reply::kResult, {7});
    EXPECT_EQ(log, std::vector<std::string>{"F--Result=7 --pageCode==2"});

    reply("M", reply::kDeviceList, {2, 8, 3, 1, 0, 90, 0, 4, 5, 255, 0, 70, 0});
    // The payload starts with the count 2, followed by six bytes per entry. For the first these
    // give type 8, index 3, area 1 and battery 90; for the second, type 4, index 5, area 255 and
    // battery 70.
    ASSERT_EQ(m->wirelessDeviceList.size(), 2u);
    EXPECT_EQ(m->wirelessDeviceList[0]->areaIndex, 1);
    EXPECT_EQ(m->wirelessDeviceList[0]->battery, 90);
    // The back pointer is weak because the manager already owns its sub-devices. A strong one
    // would form a cycle, and neither object would ever be freed.
    EXPECT_EQ(m->wirelessDeviceList[0]->manager.lock(), m);
    EXPECT_EQ(queuedFrames("M"), (std::vector<Bytes>{buildQueryMacFrame(3), buildQueryMacFrame(5)}));

    // The first byte picks the sub-device by its index, 3, and the next six are its address. Index
    // 5 gets no answer here, so its address stays unknown for the list that follows.
    reply("M", reply::kAddress, {3, 9, 8, 7, 6, 5, 4});
    EXPECT_EQ(m->wirelessDeviceList[0]->mac, (std::vector<int>{9, 8, 7, 6, 5, 4}));
    reply("M", reply::kAddress, {3, 1, 1});  // too short: ignored
    EXPECT_EQ(m->wirelessDeviceList[0]->mac, (std::vector<int>{9, 8, 7, 6, 5, 4}));

    // A new list keeps known addresses and asks only for the unknown one.
    reply("M", reply::kDeviceList, {2, 8, 3, 2, 0, 90, 0, 4, 5, 255, 0, 70, 0});
    EXPECT_EQ(m->wirelessDeviceList[0]->mac, (std::vector<int>{9, 8, 7, 6, 5, 4}));
    EXPECT_EQ(queuedFrames("M"), std::vector<Bytes>{buildQueryMacFrame(5)});

    // A list announcing more entries than it holds does not replace the list.
    reply("M", reply::kDeviceList, {3, 8, 3, 2, 0, 90, 0});
    // The count says 3 but the bytes hold a single entry. The length has to be checked before the
    // old list is touched, or a damaged reply would wipe the known sub-devices.
    EXPECT_EQ(m->wirelessDeviceList.size(), 2u);

    // A scan result leaves out what is bound already.
    reply("M", reply::kScanResult, {0, 2, 8, 3, 9, 8, 7, 6, 5, 4, 8, 6, 1, 1, 1, 1, 1, 1});
    // The reply lists two devices. The one with index 3 has the address learned above and is
    // dropped as already bound, which leaves index 6.
    ASSERT_EQ(m->findWirelessDeviceList.size(), 1u);
    EXPECT_EQ(m->findWirelessDeviceList[0]->deviceIndex, 6);

    reply("M", reply::kAreaChangeDone, {});
    // Taking the state returns it and resets it in one step, whereas wirelessState() only reads
    // it. The failure further down is merely read and so remains set.
    EXPECT_EQ(link.takeWirelessState(), kWirelessStateAreaChangeDone);
    EXPECT_EQ(link.wirelessState(), kWirelessStateNone) << "reported once";
    reply("M", reply::kAreaChangeFailed, {});
    EXPECT_EQ(link.wirelessState(), kWirelessStateAreaChangeFailed);
}

TEST_F(LinkFixture, ExtraCommandsQueueTheirFramesOnTheManagersConnection) {
    auto m = addManager("M");
    // The sub-device is put in place without a device list reply, so that the area command has an
    // entry with index 4 to change.
    auto sub = std::make_shared<model::WirelessSubdeviceModel>();
    sub->deviceIndex = 4;
    m->wirelessDeviceList.push_back(sub);
    const DeviceAddress address{1, 2, 3, 4, 5, 6};
    const struct {
        ExtraSendCommandEnum command;
        // The form of the data depends on the command. Unbinding one takes seven numbers, an index
        // and an address; an area change takes eight, index, area and address; an address query
        // takes a plain number and not a list.
        ExtraCommandData data;
        // An empty list means that the data has the wrong length or type and nothing may be sent,
        // not even a partly filled frame.
        std::vector<Bytes> frames;
    } cases[] = {
        {ExtraSendCommandEnum::wirelessManagerScan, {}, {buildScanFrame()}},
        {ExtraSendCommandEnum::wirelessManagerUnBindAll, {}, {buildUnbindFrame(true, 0, {})}},
        {ExtraSendCommandEnum::wirelessManagerUnBindOne, std::vector<int>{4, 1, 2, 3, 4, 5, 6}, {buildUnbindFrame(false, 4, address)}},
        {ExtraSendCommandEnum::wirelessManagerUnBindOne, std::vector<int>{4, 1, 2, 3, 4, 5, 6, 7, 8}, {}},
        {ExtraSendCommandEnum::wirelessManagerChangeAreaIndex, std::vector<int>{4, 3, 1, 2, 3, 4, 5, 6},
         {buildChangeAreaFrame(4, 3, address)}},
        {ExtraSendCommandEnum::wirelessManagerChangeAreaIndex, std::vector<int>{4, 3}, {}},
        {ExtraSendCommandEnum::wirelessManagerQueryDeviceMac, 4, {buildQueryMacFrame(4)}},
        {ExtraSendCommandEnum::wirelessManagerQueryDeviceMac, std::vector<int>{4}, {}},
        {ExtraSendCommandEnum::wirelessManagerQueryDeviceList, {}, {buildQueryDeviceListFrame()}},
    };
    for (const auto& c : cases) {
        ExtraSendCommand command;
        command.targetId = m->getIdentityID();
        command.command = c.command;
        command.otherData = c.data;
        link.executeExtraCommand(*m, command);
        // Reading the frames also empties the queue, so each row starts with nothing waiting and
        // its result cannot contain frames of the row before.
        EXPECT_EQ(queuedFrames("M"), c.frames) << model::enumText(c.command);
    }
    // No reply from the device was given, so the new area comes from the command alone.
    EXPECT_EQ(sub->areaIndex, 3) << "an area change is applied at once";

    // Nothing for a product that is not a manager, or without an open connection.
    link.findConnection("M")->close();
    ExtraSendCommand scan;
    scan.targetId = m->getIdentityID();
    link.executeExtraCommand(*m, scan);
    // The closed connection is still registered, so it can be looked up here and its queue shown
    // to be empty.
    EXPECT_EQ(link.findConnection("M")->queuedCount(), 0u);
}

TEST_F(LinkFixture, DirectionCommandsChangeTheNamedLightBar) {
    // This bar has no device on the bus and no connection. A direction command changes only the
    // model and sends nothing, so it does not need them.
    auto bar = std::make_shared<model::LightBarModel>();
    bar->type = 2;
    bar->port = "A";
    bar->name = "Tervo-4";
    link.publishProducts({bar});
    ExtraSendCommand command;
    // The identity in the command selects the bar to change, which is why the call below can be
    // given an empty product and still reach this one.
    command.targetId = bar->getIdentityID();
    command.command = ExtraSendCommandEnum::lightDirectionAndReversalColor;
    command.otherData = LightDirectionData{model::LightEffectDirectionEnum::leftTop, true};
    link.executeExtraCommand(model::LightBarModel{}, command);  // the product handed in is not looked at
    EXPECT_EQ(bar->direction, model::LightEffectDirectionEnum::leftTop);
    EXPECT_TRUE(bar->isLeftRightReversal);
}

TEST_F(LinkFixture, AConnectionWritesOneFramePerTickUntilClosed) {
    addManager("M");
    auto connection = link.findConnection("M");
    const WireColor red[] = {{255, 0, 0}};
    const WireColor blue[] = {{0, 0, 255}};
    // The second argument says whether a frame must be kept. Kept frames all go out in order,
    // while a frame that need not be kept may be replaced by a newer one of its kind, so that
    // outdated colours do not pile up.
    connection->enqueue(buildScanFrame(), true);
    connection->enqueue(buildLightBarColorFrame(red), false);
    connection->enqueue(buildQueryDeviceListFrame(), true);
    connection->enqueue(buildLightBarColorFrame(blue), false);  // replaces the colour frame still waiting
    // Four calls leave three frames. Blue takes over red's place between the two kept frames
    // instead of joining the end, which is why it is the second one written.
    EXPECT_EQ(connection->queuedCount(), 3u);
    clock.advance(60ms * 3);
    const auto& written = bus.device("M").written;
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].at, 60ms);
    EXPECT_EQ(written[1].bytes, buildLightBarColorFrame(blue));
    EXPECT_EQ(written[1].at, 120ms);
    EXPECT_EQ(written[2].at, 180ms);
    // Closing also has to stop the write timer, or a dead connection would go on waking the
    // thread.
    connection->close();
    EXPECT_FALSE(connection->writeTimerActive());
}

// ---- the worker ---------------------------------------------------------------------

TEST(DeviceFindStatus, AReportCarriesADeepCopyWhoseSubdevicesPointAtTheCopiedManager) {
    auto manager = std::make_shared<ProductWirelessManagerModel>();
    manager->type = 10;
    // A derived type on purpose: the list holds base pointers, and a copy made through the base
    // alone would lose the K5T part.
    auto sub = std::make_shared<model::K5TSubdeviceModel>();
    sub->manager = manager;
    sub->mac = {1, 2, 3, 4, 5, 6};
    manager->wirelessDeviceList.push_back(sub);
    // This entry has no manager set, yet its copy must point at the copied manager. The copy
    // therefore sets the back pointers anew in both lists instead of taking over the old ones.
    manager->findWirelessDeviceList.push_back(std::make_shared<model::WirelessSubdeviceModel>());
    auto bar = std::make_shared<model::LightBarModel>();
    bar->direction = model::LightEffectDirectionEnum::top;

    const model::ProductList copy = copyProductList({manager, bar});
    ASSERT_EQ(copy.size(), 2u);
    auto copiedManager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(copy[0]);
    ASSERT_NE(copiedManager, nullptr);
    EXPECT_NE(copiedManager, manager);
    ASSERT_EQ(copiedManager->wirelessDeviceList.size(), 1u);
    EXPECT_NE(copiedManager->wirelessDeviceList[0], sub);
    EXPECT_NE(std::dynamic_pointer_cast<model::K5TSubdeviceModel>(copiedManager->wirelessDeviceList[0]), nullptr);
    // If the back pointer still led to the original, whoever receives the report would reach the
    // worker's own object through it.
    EXPECT_EQ(copiedManager->wirelessDeviceList[0]->manager.lock(), copiedManager);
    EXPECT_EQ(copiedManager->findWirelessDeviceList[0]->manager.lock(), copiedManager);
    EXPECT_EQ(copiedManager->wirelessDeviceList[0]->mac, sub->mac);
    auto copiedBar = std::dynamic_pointer_cast<model::LightBarModel>(copy[1]);
    ASSERT_NE(copiedBar, nullptr);
    EXPECT_EQ(copiedBar->direction, model::LightEffectDirectionEnum::top);
}

// Stands in for the other side of a port: it keeps the messages in the order of posting and passes
// nothing on.
struct RecordingEndpoint final : PortEndpoint {
    std::vector<WorkerMessage> messages;
    void post(WorkerMessage message) override { messages.push_back(std::move(message)); }
};

TEST(DeviceCommunicateThread, ReportsEverySecondFromItsResumeOnWithACopyOfTheProducts) {
    FakeScheduler clock;
    FakeBus bus(clock);
    bus.add("M").answer = managerAnswers({{8, 0, 0, 1}}, {});
    // This object plays the main thread's side and never runs the worker. markSpawned() gives it
    // the port, the clone made afterwards carries that port along, and everything the clone posts
    // as the worker shows up in worker2main.
    DeviceCommunicateThread main(bus.options());
    auto main2worker = std::make_shared<RecordingEndpoint>();
    auto worker2main = std::make_shared<RecordingEndpoint>();
    ASSERT_TRUE(main.markSpawned(MessagePort(worker2main)));
    auto copy = main.clone();
    auto& thread = static_cast<DeviceCommunicateThread&>(*copy);
    // Runs the worker on the fake clock within the test's own thread, so the test controls its
    // timers and messages are handled before handleMessage() returns.
    thread.runWorker(WorkerEnvironment{&clock, {}}, MessagePort(main2worker));
    ASSERT_EQ(worker2main->messages.size(), 1u) << "the handshake";

    clock.advance(5000ms);
    EXPECT_EQ(worker2main->messages.size(), 1u) << "no scan or report while never resumed";
    // The service is created by the first resume. Until then no port is listed or opened.
    EXPECT_EQ(thread.serialPortService(), nullptr);

    // A pause message with the value false means resume. The service starts at 5000, so by 8700 it
    // has scanned at 6000, 7000 and 8000, which gives three reports; the manager is identified
    // after the first of them.
    thread.handleMessage(WorkerMessage::control(kPauseMessage, false));
    clock.advance(3700ms);
    std::vector<DeviceFindStatus> reports;
    for (const auto& m : worker2main->messages) {
        // The endpoint also holds the handshake, so the reports are picked out by the type of
        // their payload.
        if (const auto* r = std::get_if<DeviceFindStatus>(&m.payload)) reports.push_back(*r);
    }
    ASSERT_EQ(reports.size(), 3u);
    ASSERT_EQ(reports[2].productModelList.size(), 1u);
    const auto& worker = thread.serialPortService()->linkManager().products();
    EXPECT_NE(reports[2].productModelList[0], worker[0]) << "a report carries its own copy";
    auto reported = std::dynamic_pointer_cast<ProductWirelessManagerModel>(reports.back().productModelList[0]);
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(reported->port, "M");

    // An extra command posted as "mainSend" reaches the manager.
    ExtraSendCommand query;
    query.targetId = worker[0]->getIdentityID();
    query.command = ExtraSendCommandEnum::wirelessManagerQueryDeviceList;
    // The regular poll sends the same kind of query, so the count is taken first and the command
    // has to add exactly one. The next poll is due long after the 60 ms that are waited here.
    const std::size_t polled = bus.device("M").writtenWithCode(command::kQueryDeviceList).size();
    thread.handleMessage(WorkerMessage::data(query));
    // Any span of 60 ms contains one write tick, which is enough for a single queued frame.
    clock.advance(60ms);
    EXPECT_EQ(bus.device("M").writtenWithCode(command::kQueryDeviceList).size(), polled + 1);

    // Pause and resume again: still one service, one connection.
    thread.handleMessage(WorkerMessage::control(kPauseMessage, true));
    thread.handleMessage(WorkerMessage::control(kPauseMessage, false));
    clock.advance(1000ms);
    // The second resume must continue with the existing service. A new one would open the port
    // again and show up as a second open.
    EXPECT_EQ(thread.serialPortService()->linkManager().connections().size(), 1u);
    EXPECT_EQ(bus.device("M").opens, 1);

    thread.handleMessage(WorkerMessage::control(kKillMessage, true));
    EXPECT_FALSE(bus.device("M").open) << "a killed thread closes its ports";
    // Counted after the kill. Three more seconds would bring three reports if any of the thread's
    // timers had survived it.
    const std::size_t sent = worker2main->messages.size();
    clock.advance(3000ms);
    EXPECT_EQ(worker2main->messages.size(), sent);
}

TEST(DeviceCommunicateThread, IdleWithABarOnlyScanAndReadPollWakeItAndAColourRequestStartsTheTicks) {
    FakeScheduler clock;
    FakeBus bus(clock);
    bus.add("A").answer = lightBarAnswers();
    DeviceCommunicateThread main(bus.options());
    ASSERT_TRUE(main.markSpawned(MessagePort(std::make_shared<RecordingEndpoint>())));
    auto copy = main.clone();
    auto& thread = static_cast<DeviceCommunicateThread&>(*copy);
    thread.runWorker(WorkerEnvironment{&clock, {}}, MessagePort(std::make_shared<RecordingEndpoint>()));
    thread.handleMessage(WorkerMessage::control(kPauseMessage, false));
    clock.advance(5000ms);
    const auto& products = thread.serialPortService()->linkManager().products();
    ASSERT_EQ(products.size(), 1u);

    // 10 s with the bar identified and no colours: the 1 s scan, the 3 s poll and
    // the 500 ms read poll of the one port; no 60 ms sender or write tick.
    std::set<Millis> wakes;
    // Steps from one due task to the next up to 15 s. nextDueIn() is empty when nothing is pending
    // and otherwise relative to now, hence the test first and the sum after it. The set merges
    // tasks due at the same instant into one wake-up.
    while (clock.nextDueIn() && clock.elapsed() + *clock.nextDueIn() <= 15000ms) {
        clock.runNext();
        wakes.insert(clock.elapsed());
    }
    // The limit adds up ten scans, twenty read polls and up to four 3 s polls. A 60 ms tick left
    // running would alone bring about 166 wake-ups in these 10 s.
    EXPECT_LE(wakes.size(), 10u + 20u + 4u);
    EXPECT_FALSE(thread.serialPortService()->linkManager().findConnection("A")->writeTimerActive());

    // A colour request: frames on the 60 ms beats of the sender and of the port.
    clock.advance(15010ms - clock.elapsed());
    // 15010 lies off both beats: the sender's next is 15060, the port's are 15040 and 15100. At
    // 15040 the queue is still empty, so the first colour frame can only leave at 15100.
    ColorSendRequest request;
    request.sides = model::SideColorSet(products[0]->getIdentityID());
    request.sides->top.assign(12, model::RgbColor{200, 40, 40});
    thread.handleMessage(WorkerMessage::data(request));
    clock.advance(200ms);
    const auto colourWrites = bus.device("A").writeTimesOf(command::kColor);
    ASSERT_FALSE(colourWrites.empty());
    // The sender ticks at 15060 (its beat from 0), the port writes on the beat of
    // its creation by the first scan at 1000 (1000 + 60k): 15100.
    EXPECT_EQ(colourWrites.front(), 15100ms);
}

// The exit that the main thread cannot run: lights off for every device, made
// without the main thread's selection, then "exitNow": the last frames are
// written, the ports closed, and only then does the answer go out.
TEST(DeviceCommunicateThread, ExitNowWritesTheLastFramesClosesThePortsAndThenAnswers) {
    FakeScheduler clock;
    FakeBus bus(clock);
    bus.add("A").answer = lightBarAnswers();
    DeviceCommunicateThread main(bus.options());
    ASSERT_TRUE(main.markSpawned(MessagePort(std::make_shared<RecordingEndpoint>())));
    auto copy = main.clone();
    auto& thread = static_cast<DeviceCommunicateThread&>(*copy);
    thread.runWorker(WorkerEnvironment{&clock, {}}, MessagePort(std::make_shared<RecordingEndpoint>()));
    thread.handleMessage(WorkerMessage::control(kPauseMessage, false));
    clock.advance(5000ms);
    const auto& products = thread.serialPortService()->linkManager().products();
    ASSERT_EQ(products.size(), 1u);
    // The bar is lit first, so that the black frame at the end is a real change and cannot be
    // mistaken for the initial state.
    ColorSendRequest red;
    red.sides = model::SideColorSet(products[0]->getIdentityID());
    red.sides->top.assign(12, model::RgbColor{200, 40, 40});
    thread.handleMessage(WorkerMessage::data(red));
    clock.advance(300ms);
    ASSERT_FALSE(bus.device("A").writtenWithCode(command::kColor).empty());

    // Reply port that records whether the port was already closed when it heard.
    struct Answer final : PortEndpoint {
        // Points at the fake device owned by the bus, which outlives this object. The port's state
        // is read at the moment the answer is posted, so the recorded text shows the order of
        // closing and answering.
        FakeDevice* device = nullptr;
        std::vector<std::string> heard;
        void post(WorkerMessage message) override {
            heard.push_back(message.name + (device->open ? " with the port open" : " after the close"));
        }
    };
    auto answer = std::make_shared<Answer>();
    answer->device = &bus.device("A");
    thread.handleMessage(WorkerMessage::data(allLightsOffRequest()));
    // The message carries the port on which the answer is expected, so the answer does not go
    // through the thread's usual port.
    thread.handleMessage(WorkerMessage{MessageKind::control, kExitNowMessage, MessagePort(answer)});

    // The clock has not moved since the message. The exit therefore cannot wait for the sender's
    // or the port's next tick: it writes, closes and answers within the call.
    EXPECT_EQ(answer->heard, std::vector<std::string>{"exitNow after the close"});
    EXPECT_FALSE(thread.started()) << "killed";
    const auto frames = bus.device("A").writtenWithCode(command::kColor);
    ASSERT_GE(frames.size(), 2u);
    const Bytes& last = frames.back();
    // Makes sure that some bytes are left once the first six and the last two are set aside.
    // all_of is true for an empty range, so a frame that is too short would otherwise pass as
    // black.
    ASSERT_GT(last.size(), 8u);
    EXPECT_TRUE(std::all_of(last.begin() + 6, last.end() - 2, [](std::uint8_t b) { return b == 0; }))
        << "the last frame is black: " << toHex(last);
    // Counts every kind of frame and not just colours, so a leftover poll or identify would be
    // noticed as well.
    const std::size_t written = bus.device("A").written.size();
    clock.advance(3000ms);
    EXPECT_EQ(bus.device("A").written.size(), written) << "nothing after the exit";
}

TEST(DeviceCommunicateThread, ASettledOutputWakesTheThreadOnlyForItsResendsWhichLeaveAtTheUsualInstants) {
    FakeScheduler clock;
    FakeBus bus(clock);
    bus.add("A").answer = lightBarAnswers();
    DeviceCommunicateThread main(bus.options());
    ASSERT_TRUE(main.markSpawned(MessagePort(std::make_shared<RecordingEndpoint>())));
    auto copy = main.clone();
    auto& thread = static_cast<DeviceCommunicateThread&>(*copy);
    thread.runWorker(WorkerEnvironment{&clock, {}}, MessagePort(std::make_shared<RecordingEndpoint>()));
    thread.handleMessage(WorkerMessage::control(kPauseMessage, false));
    clock.advance(5010ms);
    const auto& products = thread.serialPortService()->linkManager().products();
    ASSERT_EQ(products.size(), 1u);
    ColorSendRequest request;
    request.sides = model::SideColorSet(products[0]->getIdentityID());
    request.sides->top.assign(12, model::RgbColor{200, 40, 40});
    thread.handleMessage(WorkerMessage::data(request));

    // 12 s of one unchanged request: only the scans, the read polls and the
    // resends every 50th tick wake the thread.
    clock.advance(18000ms - clock.elapsed());
    // Measured from 18000, long after the request at 5010, when the output has settled and only
    // the repeats are left.
    std::set<Millis> wakes;
    while (clock.nextDueIn() && clock.elapsed() + *clock.nextDueIn() <= 30000ms) {
        clock.runNext();
        wakes.insert(clock.elapsed());
    }
    // Twelve scans, twenty-four read polls and up to four polls, plus three wake-ups for each of
    // the four resends in this window, which leave at 20080, 23080, 26080 and 29080.
    EXPECT_LE(wakes.size(), 12u + 24u + 4u + 3u * 4u);
    // The sender's beat runs from 0, the port's is 40 ms behind it (the idle
    // test above): the first frame is built at 5040 and leaves at 5080, each
    // resend 50 ticks (3 s) later.
    std::vector<Millis> expected;
    // 50 ticks of 60 ms are 3000 ms, so the series runs 5080, 8080 and so on up to 29080, nine
    // writes in all. The comparison covers the whole history of the port, so an extra frame fails
    // just like a missing one.
    for (Millis at = 5080ms; at <= 30000ms; at += 3000ms) expected.push_back(at);
    EXPECT_EQ(bus.device("A").writeTimesOf(command::kColor), expected);

    // A new colour in the middle of the sleep leaves on the next beats, as from
    // a sender that never slept: the sender's at 30060, the port's at 30100.
    clock.advance(30010ms - clock.elapsed());
    // The last resend left at 29080 and the next is not due until after 32000, so a write within
    // the next 100 ms can only come from the new colour. Only the colour is changed; the request
    // still addresses the same bar.
    request.sides->top.assign(12, model::RgbColor{40, 200, 40});
    thread.handleMessage(WorkerMessage::data(request));
    clock.advance(100ms);
    EXPECT_EQ(bus.device("A").writeTimesOf(command::kColor).back(), 30100ms);
}

}  // namespace
}  // namespace luxa::device
