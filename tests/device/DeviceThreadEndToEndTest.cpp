// The device thread on its own QThread, against simulated devices on
// pseudo-terminals: discovery, reports, polls, colour frames from the main-side
// colour output, and misbehaving devices. Waits are on conditions, with generous
// time-outs. The exact times (the scan every second, the poll at 3.1 s, the 60 ms
// write tick, one probe per scan) are pinned on the fake scheduler in
// DeviceThreadTest; here a stalled machine may run late, so the checks are on what
// arrives and in what numbers, with margins for a scan or two more or less.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "WaitForEvents.h"
#include "DeviceSimulator.h"
#include "device/DeviceCommunicateThread.h"
#include "device/QtWorkerRuntime.h"
#include "device/RegistryDeviceThreadClient.h"
#include "device/WorkerRegistry.h"
#include "device/colour/ColorOutput.h"
#include "model/LinkedGroup.h"
#include "model/ProductManager.h"
#include "serial/SerialLine.h"
#include "time/QtScheduler.h"

namespace luxa::device {
namespace {

using luxa::test::waitFor;

using namespace std::chrono_literals;
using devsim::DeviceProfile;
using devsim::DeviceSimulator;
using devsim::ReplyStyle;
using model::DeviceLightModelSendType;
using model::RgbColor;

std::vector<Bytes> framesWithCode(const DeviceSimulator& sim, std::uint8_t code, std::size_t from = 0) {
    std::vector<Bytes> out;
    const auto frames = sim.receivedFrames();
    for (std::size_t i = from; i < frames.size(); ++i) {
        if (frames[i].size() > 2 && frames[i][2] == code) out.push_back(frames[i]);
    }
    return out;
}

bool received(const DeviceSimulator& sim, const Bytes& frame, std::size_t from = 0) {
    const auto frames = sim.receivedFrames();
    return std::find(frames.begin() + static_cast<std::ptrdiff_t>(std::min(from, frames.size())), frames.end(), frame) !=
           frames.end();
}

// The main side of the program around a real device thread: registry, runtime,
// the product list fed from the reports and the colour output.
struct MainSide {
    static inline int argc = 1;
    static inline char arg0[] = "device-e2e";
    static inline char* argv[] = {arg0, nullptr};

    QCoreApplication app{argc, argv};
    QtScheduler scheduler;
    QtWorkerRuntime runtime;
    WorkerRegistry registry{scheduler, runtime};
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    RegistryDeviceThreadClient client{registry};
    ColorOutput output{products, client};
    std::vector<DeviceFindStatus> reports;
    std::shared_ptr<std::atomic<int>> logEntries = std::make_shared<std::atomic<int>>(0);

    explicit MainSide(const std::vector<std::string>& portPaths) {
        std::string extra;
        for (const auto& p : portPaths) extra += (extra.empty() ? "" : ":") + p;
        DeviceLinkOptions options = DeviceLinkOptions::system();
        // Only the simulated ports, never a real adapter of the machine.
        options.listPorts = [extra] { return serial::listSerialPortNamesFrom("/luxa-no-tty-class", extra.c_str()); };
        options.appendLog = [entries = logEntries](const std::string&) { ++*entries; };
        registry.registerWorker(std::make_unique<DeviceCommunicateThread>(options));
        registry.addWorkerListener(kDeviceCommunicateThread, "SerialPortListController", [this](const WorkerPayload& p) {
            if (const auto* report = std::get_if<DeviceFindStatus>(&p)) {
                reports.push_back(*report);
                *products.products = report->productModelList;
            }
        });
        registry.resumeWorker(kDeviceCommunicateThread);
    }
    ~MainSide() { registry.killAllWorkers(); }

    std::shared_ptr<model::ProductModel> reported(const std::string& port) const {
        if (reports.empty()) return nullptr;
        for (const auto& p : reports.back().productModelList) {
            if (p->port == port) return p;
        }
        return nullptr;
    }
};

model::SideColorSet sides(const std::string& id, const RgbColor& rb, const RgbColor& r, const RgbColor& t,
                          const RgbColor& l, const RgbColor& lb) {
    model::SideColorSet s(id);
    s.rightBottom.assign(4, rb);
    s.right.assign(6, r);
    s.top.assign(12, t);
    s.left.assign(6, l);
    s.leftBottom.assign(4, lb);
    return s;
}

// The lamps of a bar with direction "all" and counts 4/6/12/6/4 for `sides`:
// rightBottom, right, top, left, leftBottom.
Bytes barFrame(const model::SideColorSet& s) {
    std::vector<WireColor> lamps;
    for (const auto* list : {&s.rightBottom, &s.right, &s.top, &s.left, &s.leftBottom}) {
        for (const RgbColor& c : *list) lamps.push_back({c.r, c.g, c.b});
    }
    return buildLightBarColorFrame(lamps);
}

const RgbColor kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kYellow{255, 255, 0};

TEST(DeviceThreadEndToEnd, FindsDevicesReportsThemAndDrivesThemWithColourRequests) {
    DeviceSimulator bar(DeviceProfile::lightBar(2));
    DeviceSimulator manager(DeviceProfile::wirelessManager());
    bar.runInBackground();
    manager.runInBackground();
    MainSide main({bar.portPath(), manager.portPath()});

    // Both are reported (by the second scan; how many scans a slow machine takes is
    // not this test's business).
    ASSERT_TRUE(waitFor([&] { return main.reported(bar.portPath()) && main.reported(manager.portPath()); }, 20s));
    EXPECT_EQ(main.reports.back().status, "");
    const std::string barId = main.reported(bar.portPath())->getIdentityID();
    const std::string managerId = main.reported(manager.portPath())->getIdentityID();
    EXPECT_EQ(barId, "2-" + bar.portPath() + "-Tervo-4");

    // The manager's bound sub-devices, asked for right away instead of waiting for the poll.
    ExtraSendCommand query;
    query.targetId = managerId;
    query.command = ExtraSendCommandEnum::wirelessManagerQueryDeviceList;
    main.client.sendToDeviceThread(query);
    ASSERT_TRUE(waitFor([&] {
        auto m = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(main.reported(manager.portPath()));
        return m && m->wirelessDeviceList.size() == 2;
    }, 10s));

    // A colour request for the bar arrives as the exact frame.
    main.selection.selectedId = barId;
    const model::SideColorSet barColours = sides(barId, kRed, kGreen, kBlue, kWhite, kYellow);
    main.output.sendSidesRequest(barColours, DeviceLightModelSendType::COMMON, false);
    ASSERT_TRUE(waitFor([&] { return received(bar, barFrame(barColours)); }, 10s))
        << "expected " << toHex(barFrame(barColours));

    // Sub-device colours for the manager go out as they are: 32 for index 0, 5 for index 1.
    std::vector<RgbColor> subColours;
    std::vector<WireColor> wire;
    for (int i = 0; i < 37; ++i) {
        subColours.push_back(RgbColor{i, 255 - i, 7});
        wire.push_back({i, 255 - i, 7});
    }
    const WirelessColorSlot subdeviceSlots[] = {{0, 32}, {1, 5}};
    const Bytes managerFrame = buildWirelessColorFrame(subdeviceSlots, wire);
    main.output.sendWirelessRequest(managerId, subColours, false);
    ASSERT_TRUE(waitFor([&] { return received(manager, managerFrame); }, 10s));

    // Power off: black frames for the bar.
    main.output.setPower(false);
    const Bytes black = barFrame(sides(barId, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}));
    ASSERT_TRUE(waitFor([&] { return received(bar, black); }, 10s));

    // The linked group: TERVO reaches the bar only, WIRELESS the manager only,
    // COMMON both.
    main.selection.isLinkage = true;
    const std::size_t managerMark = manager.receivedCount();
    const model::SideColorSet linkColours = sides(model::kLinkedGroupId, kBlue, kRed, kYellow, kGreen, kWhite);
    main.output.sendSidesRequest(linkColours, DeviceLightModelSendType::TERVO, false);
    ASSERT_TRUE(waitFor([&] { return received(bar, barFrame(linkColours)); }, 10s));

    const std::size_t barMark = bar.receivedCount();
    std::vector<WireColor> wire2;
    for (int i = 0; i < 37; ++i) wire2.push_back({7, i, 200});
    std::vector<RgbColor> subColours2;
    for (const auto& w : wire2) subColours2.push_back(RgbColor{w.r, w.g, w.b});
    const Bytes managerFrame2 = buildWirelessColorFrame(subdeviceSlots, wire2);
    main.output.sendWirelessRequest(model::kLinkedGroupId, subColours2, false);
    ASSERT_TRUE(waitFor([&] { return received(manager, managerFrame2, managerMark); }, 10s));
    for (const Bytes& f : framesWithCode(manager, command::kColor, managerMark)) {
        EXPECT_TRUE(f == managerFrame || f == managerFrame2) << "a TERVO frame reached the manager: " << toHex(f);
    }

    for (const Bytes& f : framesWithCode(bar, command::kColor, barMark)) {
        EXPECT_EQ(f, barFrame(linkColours)) << "a WIRELESS frame reached the bar";
    }

    const std::size_t barMark2 = bar.receivedCount();
    const std::size_t managerMark2 = manager.receivedCount();
    main.output.sendSidesRequest(linkColours, DeviceLightModelSendType::COMMON, false);
    ASSERT_TRUE(waitFor([&] {
        return !framesWithCode(bar, command::kColor, barMark2).empty() &&
               !framesWithCode(manager, command::kColor, managerMark2).empty();
    }, 10s));

    // An unplugged bar leaves the next report.
    const std::size_t reportsBefore = main.reports.size();
    bar.vanish();
    ASSERT_TRUE(waitFor([&] { return main.reports.size() > reportsBefore && !main.reported(bar.portPath()); }, 10s));
    EXPECT_NE(main.reported(manager.portPath()), nullptr);
    EXPECT_GT(*main.logEntries, 0) << "the devices' answers to colour frames are logged";
}

TEST(DeviceThreadEndToEnd, PollsTheManagerAndCopesWithSilentBusyNoisyAndBrokenDevices) {
    DeviceSimulator manager(DeviceProfile::wirelessManager());
    DeviceSimulator noisy(DeviceProfile::lightBar(3));
    noisy.setReplyStyle(ReplyStyle::noisy);
    noisy.setSplitReplies(true);
    DeviceSimulator silent(DeviceProfile::lightBar(6));
    silent.setReplyStyle(ReplyStyle::silent);
    DeviceSimulator broken(DeviceProfile::lightBar(7));
    broken.setReplyStyle(ReplyStyle::broken);
    DeviceSimulator held(DeviceProfile::lightBar(11));
    for (DeviceSimulator* sim : {&manager, &noisy, &silent, &broken, &held}) sim->runInBackground();

    // Another program holds this port.
    const int holder = ::open(held.portPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    MainSide main({manager.portPath(), noisy.portPath(), silent.portPath(), broken.portPath(), held.portPath()});

    // The first manager gets a scan soon after its identification, and its
    // first poll 3.1 s after the resume.
    ASSERT_TRUE(waitFor([&] { return !framesWithCode(manager, command::kQueryDeviceList).empty(); }, 20s));
    EXPECT_EQ(framesWithCode(manager, command::kScan).size(), 1u);
    // The reports of the scans at 1, 2 and 3 s may still be on their way to the
    // main thread when the poll at 3.1 s arrives.
    ASSERT_TRUE(waitFor([&] { return main.reports.size() >= 3; }, 10s));
    // Reports first: every report counted here left after its scan's probes.
    const std::size_t scans = main.reports.size();
    const std::size_t identifies = framesWithCode(silent, command::kIdentify).size();
    const std::size_t brokenIdentifies = framesWithCode(broken, command::kIdentify).size();

    // The noisy device whose replies come in pieces is found; the silent, broken
    // and held ones are not, and the held port makes every scan "usbOccupy".
    ASSERT_NE(main.reported(manager.portPath()), nullptr);
    EXPECT_NE(main.reported(noisy.portPath()), nullptr);
    EXPECT_EQ(main.reported(silent.portPath()), nullptr);
    EXPECT_EQ(main.reported(broken.portPath()), nullptr);
    EXPECT_EQ(main.reported(held.portPath()), nullptr);
    for (const auto& report : main.reports) EXPECT_EQ(report.status, "usbOccupy");
    EXPECT_EQ(noisy.noiseBytesReceived() + manager.noiseBytesReceived(), 0u) << "only whole frames go out";

    // The silent port is probed at every scan through its one connection, and the
    // probes do not pile up: while the main thread may be a few reports behind the
    // device thread, twice as many probes as scans would be a fault.
    EXPECT_GE(identifies + 1, scans);
    EXPECT_LE(identifies, 2 * scans + 2);
    // The broken one is closed at each answer and opened again by the next scan.
    EXPECT_GE(brokenIdentifies + 2, scans);

    // Freed, the held port is found at the next scans.
    ::close(holder);
    ASSERT_TRUE(waitFor([&] { return main.reported(held.portPath()) != nullptr; }, 10s));
    EXPECT_EQ(main.reports.back().status, "");
}

}  // namespace
}  // namespace luxa::device
