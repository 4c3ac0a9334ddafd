// The whole sync road with real parts on real threads: a private X server whose
// screen edges are painted in known colours, the screen worker capturing them
// through the built pixgrab, the "SynController" listener and the router on the
// main thread, the colour output posting through the worker registry, the device
// thread with its colour chain and write queue, and a simulated light bar on a
// pseudo-terminal that records the frames it gets. Waits are on conditions, with
// generous time-outs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "WaitForEvents.h"
#include "DeviceSimulator.h"
#include "TempDir.h"
#include "XvfbDisplay.h"
#include "device/DeviceCommunicateThread.h"
#include "device/QtWorkerRuntime.h"
#include "device/RegistryDeviceThreadClient.h"
#include "device/WorkerRegistry.h"
#include "device/colour/ColorOutput.h"
#include "device/colour/FrameContents.h"
#include "device/colour/FrameProcessorChain.h"
#include "engine/EngineAdapters.h"
#include "engine/controllers/ModeControllerRegistry.h"
#include "engine/router/FrameSteps.h"
#include "engine/sampling/ScreenThemeColorOutPut.h"
#include "engine/sampling/ScreenThemeColorThread.h"
#include "model/ConfigStores.h"
#include "PaintedScreen.h"
#include "model/ProductManager.h"
#include "serial/SerialLine.h"
#include "time/QtScheduler.h"

namespace luxa::engine {
namespace {

using luxa::test::waitFor;

using namespace std::chrono_literals;
using device::Bytes;
using model::RgbColor;

// ---- the painted screen -----------------------------------------------------------

using luxa::test::Region;
using luxa::test::kRegionCount;
using enum luxa::test::Region;

using Palette = std::array<RgbColor, kRegionCount>;

// Nine clearly different colours, neither dark nor fully saturated, so the gains,
// the saturation boost and the brightness curve all have work to do.
Palette basePalette() {
    Palette p;
    for (int i = 0; i < kRegionCount; ++i) p[static_cast<std::size_t>(i)] = RgbColor::fromHsv(15.0 + 40.0 * i, 0.75, 0.9);
    return p;
}

// Pure colours whose way through the chain can be followed by hand (see
// TheLightBarFollowsThePaintedScreenEdgesThroughEveryThread): red on the right
// half's regions, blue on the left half's, yellow on the top band.
Palette handPalette() {
    const auto rgb = luxa::test::redRightBlueLeftYellowTop();
    Palette p;
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i] = RgbColor{static_cast<int>(rgb[i] >> 16), static_cast<int>((rgb[i] >> 8) & 0xFF),
                        static_cast<int>(rgb[i] & 0xFF)};
    }
    return p;
}

// The same colours on other regions: a frame left over from the first screen, or
// one with its sides mixed up, cannot pass for the second.
Palette rotated(const Palette& p, std::size_t by) {
    Palette out;
    for (std::size_t i = 0; i < p.size(); ++i) out[i] = p[(i + by) % p.size()];
    return out;
}

void paintScreen(const Palette& palette) {
    luxa::test::RegionColours rgb{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        rgb[i] = (static_cast<std::uint32_t>(palette[i].r) << 16) | (static_cast<std::uint32_t>(palette[i].g) << 8) |
                 static_cast<std::uint32_t>(palette[i].b);
    }
    ASSERT_TRUE(luxa::test::paintScreen(rgb));
}

// The multiGrid colours of the painted screen in the flat side order: bottom-right
// 4 (left to right), right 6 (bottom to top), top 12 (right to left), left 6 (top
// to bottom), bottom-left 4 (left to right).
std::vector<RgbColor> multiGridColours(const Palette& p) {
    auto c = [&p](Region r) { return p[static_cast<std::size_t>(r)]; };
    std::vector<RgbColor> flat;
    auto add = [&flat](const RgbColor& colour, int n) { flat.insert(flat.end(), static_cast<std::size_t>(n), colour); };
    add(c(bottomRight), 3), add(c(bottomRightCorner), 1);
    add(c(bottomRightCorner), 1), add(c(right), 4), add(c(topRightCorner), 1);
    add(c(topRightCorner), 2), add(c(top), 8), add(c(topLeftCorner), 2);
    add(c(topLeftCorner), 1), add(c(left), 4), add(c(bottomLeftCorner), 1);
    add(c(bottomLeftCorner), 1), add(c(bottomLeft), 3);
    return flat;
}

// ---- the program's main side around the real workers ---------------------------

struct Program {
    static inline int argc = 1;
    static inline char arg0[] = "sync-road-e2e";
    static inline char* argv[] = {arg0, nullptr};

    QCoreApplication app{argc, argv};
    luxa::test::TempDir dir;
    model::ConfigStores stores{model::ConfigFolders{dir / "user", dir / "assets"}};
    QtScheduler scheduler;
    device::QtWorkerRuntime runtime;
    device::WorkerRegistry workers{scheduler, runtime};
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    device::RegistryDeviceThreadClient client{workers};
    device::ColorOutput output{products, client};
    RegistryWorkerControl workerControl{workers};
    ColourDeviceOutput deviceOutput{output};
    EffectsBridge effects{products};
    std::unique_ptr<ModeControllerRegistry> engine;
    std::optional<device::DeviceFindStatus> lastReport;

    explicit Program(const std::string& barPort) {
        std::filesystem::create_directories(dir / "user");
        std::filesystem::create_directories(dir / "assets");

        device::DeviceLinkOptions options = device::DeviceLinkOptions::system();
        // Only the simulated bar, never a real adapter of the machine.
        options.listPorts = [barPort] { return serial::listSerialPortNamesFrom("/luxa-no-tty-class", barPort.c_str()); };
        workers.registerWorker(std::make_unique<device::DeviceCommunicateThread>(options));
        // The period of the main thread's screen, read through its own binding.
        workers.registerWorker(std::make_unique<ScreenThemeColorThread>());

        // The device list as the shell keeps it: the reported products, each
        // keeping the mode attribute the main thread gave it.
        workers.addWorkerListener(device::kDeviceCommunicateThread, "SerialPortListController",
                                  [this](const device::WorkerPayload& payload) {
                                      const auto* report = std::get_if<device::DeviceFindStatus>(&payload);
                                      if (report == nullptr) return;
                                      lastReport = *report;
                                      for (const auto& reported : report->productModelList) {
                                          if (!reported || products.findByIdentity(reported->getIdentityID())) continue;
                                          products.products->push_back(reported);
                                      }
                                  });
        workers.resumeWorker(device::kDeviceCommunicateThread);

        EngineServices services;
        services.products = &products;
        services.preferences = &stores.preferences();
        services.stores = &stores;
        services.workers = &workerControl;
        services.device = &deviceOutput;
        services.effects = &effects;
        services.captureAreas = [] { return ScreenThemeColorOutPut::forThisThread().buildAllCaptureAreas(); };
        engine = std::make_unique<ModeControllerRegistry>(services);
    }

    ~Program() {
        // Each worker ends its thread on the kill; the screen worker lets go of its
        // X connection first, while the X server still runs.
        workers.killAllWorkers();
        waitFor([this] { return runtime.runningThreads() == 0; }, 5s);
        engine.reset();
    }
};

// What the light bar shows once the smoothing has settled after `requests`, each
// held until the chain's output stops changing: the system's own steps from the
// router's brightness to the frame bytes.
Bytes settledFrame(device::ColorOutput& output, const model::LightBarModel& bar, const model::ScreenModeSettings& sync,
                   const std::vector<std::vector<RgbColor>>& screens) {
    device::FrameProcessorChain chain;
    std::optional<Bytes> frame;
    for (const auto& flat : screens) {
        device::SideLengths lengths;
        lengths.top = 12, lengths.leftBottom = 4, lengths.rightBottom = 4, lengths.left = 6, lengths.right = 6;
        model::SideColorSet sides = output.buildSideColorSet(bar.getIdentityID(), model::copyColorList(flat), lengths);
        applyBrightness(sides, sync.brightness);
        device::ColorSendRequest request = output.newRequest();
        request.sides = sides;
        request.smoothing = sync.smoothing;
        chain.putLatest(request);
        std::optional<Bytes> previous;
        for (int tick = 0; tick < 200; ++tick) {
            const auto processed = chain.latestProcessed(bar.getIdentityID());
            if (!processed) return {};
            frame = device::lightBarFrame(bar, *processed);
            if (previous && frame == previous) break;
            previous = frame;
        }
    }
    return frame.value_or(Bytes{});
}

std::vector<Bytes> colourFramesFrom(const devsim::DeviceSimulator& sim, std::size_t from) {
    std::vector<Bytes> out;
    const auto frames = sim.receivedFrames();
    for (std::size_t i = from; i < frames.size(); ++i) {
        if (frames[i].size() > 2 && frames[i][2] == device::command::kColor) out.push_back(frames[i]);
    }
    return out;
}

bool receivedSince(const devsim::DeviceSimulator& sim, const Bytes& frame, std::size_t from) {
    const auto frames = colourFramesFrom(sim, from);
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

TEST(SyncRoadEndToEnd, TheLightBarFollowsThePaintedScreenEdgesThroughEveryThread) {
    luxa::test::XvfbDisplay xvfb(1920, 1080, 24);
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.error();
    setenv("DISPLAY", xvfb.name().c_str(), 1);  // before any thread opens the display

    // A bar with its own gains, mirrored left to right, so the frame shows
    // whether the lamps come out in the bar's order.
    devsim::DeviceProfile profile = devsim::DeviceProfile::lightBar(2);
    profile.gainsPercent = {70, 55, 90};
    profile.leftRightReversal = true;
    devsim::DeviceSimulator bar(profile);
    bar.runInBackground();

    const Palette hand = handPalette();
    const Palette first = basePalette();
    const Palette second = rotated(first, 4);
    paintScreen(hand);

    Program program(bar.portPath());
    ASSERT_TRUE(waitFor([&] { return !program.products.products->empty(); }, 10s)) << "the bar was never reported";
    ASSERT_EQ(program.lastReport->status, "");
    const auto product = std::dynamic_pointer_cast<model::LightBarModel>(program.products.products->front());
    ASSERT_NE(product, nullptr);
    ASSERT_TRUE(product->isLeftRightReversal);
    const model::LightBarModel barModel = *product;  // the frames are built from the device thread's own copy

    // What the sync page does when it is shown: sync mode with the multiGrid
    // layout for the selected product, and the sources re-evaluated (the screen
    // worker resumes 600 ms later and gets the areas now).
    ASSERT_TRUE(program.workers.hasPort(device::kScreenWorkerName));
    program.selection.selectedId = product->getIdentityID();
    SyncMovieGameModeController& sync = program.engine->syncMovieGame();
    sync.setModeKey(model::kModeSync);
    sync.setCaptureLayout(model::kModeSync, model::ScreenCaptureColorModeEmun::multiGrid);
    sync.restartSources();
    const model::ScreenModeSettings settings = product->modeAttribute.syncSettings;
    ASSERT_GT(settings.smoothing, 0.0) << "the fade below needs smoothing";

    // The hand-painted screen, worked out without the system's own steps. The
    // first request passes the smoothing unchanged, and brightness 1 keeps it.
    //  - Capture: every multiGrid area lies inside one region, so it reads that
    //    region's colour. In the flat side order the screen gives rightBottom
    //    R R R R, right R x6, top (right to left) R R Y x8 B B, left B x6,
    //    leftBottom B x4 (R red, B blue, Y yellow).
    //  - Dark cutoff and brightness curve: every colour has value 1, so the curve
    //    (1 - 0.1) / 0.9 squared times 0.9 plus 0.1 = 1 keeps it, and no hue lies in
    //    the red snap (red is at hue 0 already).
    //  - The bar's gains 70/55/90 %: red 255 -> (178.5 ->) 179, 0, 0; blue -> 0, 0,
    //    229.5 -> 230; yellow -> 179, 140.25 -> 140, 0. All three stay fully
    //    saturated, so the saturation boost leaves them, and the brightness is put
    //    back to the incoming value 1: red (255, 0, 0) and blue (0, 0, 255) come
    //    back as they were, while yellow keeps the hue the gains gave it,
    //    60 * 140 / 179 = 46.93 degrees, so green = 255 * 46.93 / 60 = 199.44 -> 199:
    //    yellow goes out as (255, 199, 0).
    //  - Mirrored left to right: the bar's rightBottom is the screen's leftBottom
    //    reversed (B x4), its right the screen's left reversed (B x6), its top the
    //    top reversed (B B Y' x8 R R), its left the screen's right reversed (R x6),
    //    its leftBottom the screen's rightBottom reversed (R x4). The counts match
    //    the bar's 4/6/12/6/4 lamps, so nothing is resampled, and direction "all"
    //    sends the sides in that order.
    const std::vector<device::WireColor> handLamps = [] {
        const device::WireColor red{255, 0, 0}, blue{0, 0, 255}, gainedYellow{255, 199, 0};
        std::vector<device::WireColor> lamps;
        auto add = [&lamps](const device::WireColor& colour, int n) {
            lamps.insert(lamps.end(), static_cast<std::size_t>(n), colour);
        };
        add(blue, 4);                                     // rightBottom
        add(blue, 6);                                     // right
        add(blue, 2), add(gainedYellow, 8), add(red, 2);  // top
        add(red, 6);                                      // left
        add(red, 4);                                      // leftBottom
        return lamps;
    }();
    const Bytes handFrame = device::buildLightBarColorFrame(handLamps);
    ASSERT_TRUE(waitFor([&] { return receivedSince(bar, handFrame, 0); }, 10s))
        << "expected " << device::toHex(handFrame);
    ASSERT_EQ(settledFrame(program.output, barModel, settings, {multiGridColours(hand)}), handFrame)
        << "the hand-worked frame and the system's own steps agree";

    // The first screen of colours that give the gains, the saturation boost and
    // the brightness curve work to do; the bar settles where the chain settles
    // from the hand screen's output.
    std::size_t mark = bar.receivedCount();
    paintScreen(first);
    const Bytes firstFrame =
        settledFrame(program.output, barModel, settings, {multiGridColours(hand), multiGridColours(first)});
    ASSERT_FALSE(firstFrame.empty());
    ASSERT_TRUE(waitFor([&] { return receivedSince(bar, firstFrame, mark); }, 10s))
        << "expected " << device::toHex(firstFrame);

    // The second screen: the bar fades over several ticks and settles where the
    // chain settles from the first screen's output.
    mark = bar.receivedCount();
    paintScreen(second);
    const Bytes secondFrame = settledFrame(program.output, barModel, settings,
                                           {multiGridColours(hand), multiGridColours(first), multiGridColours(second)});
    ASSERT_NE(secondFrame, firstFrame);
    ASSERT_TRUE(waitFor([&] { return receivedSince(bar, secondFrame, mark); }, 10s))
        << "expected " << device::toHex(secondFrame);

    const auto frames = colourFramesFrom(bar, mark);
    const auto settled = std::find(frames.begin(), frames.end(), secondFrame);
    std::set<Bytes> fading;
    for (auto it = frames.begin(); it != settled; ++it) {
        if (*it != firstFrame) fading.insert(*it);
    }
    EXPECT_GE(fading.size(), 2u) << "the change reached the bar in one step instead of fading over ticks";
}

}  // namespace
}  // namespace luxa::engine
