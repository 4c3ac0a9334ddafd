// The screen worker on a FakeScheduler, and the whole sync road under Xvfb: the
// painted screen, the worker's capture through pixgrab, the router and the colour
// request that reaches the device side.

#include <gtest/gtest.h>

#include "EngineFakes.h"
#include "FakeCaptureLibrary.h"
#include "XvfbDisplay.h"
#include "engine/EngineAdapters.h"
#include "engine/sampling/CaptureLayouts.h"
#include "engine/sampling/ScreenColorMessage.h"
#include "engine/sampling/ScreenThemeColorThread.h"

// After the test headers: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>

namespace luxa::engine {
namespace {

using namespace std::chrono_literals;
using device::WorkerMessage;
using model::RgbColor;

// The main thread's end of the worker's port: every message goes straight to a
// callback (the handshake included).
struct CallbackEndpoint final : device::PortEndpoint {
    explicit CallbackEndpoint(std::function<void(const WorkerMessage&)> fn) : deliver(std::move(fn)) {}
    void post(WorkerMessage message) override { deliver(message); }
    std::function<void(const WorkerMessage&)> deliver;
};

// Runs a copy of the worker as its thread would, on the test's scheduler.
class WorkerHarness {
public:
    WorkerHarness(const ScreenThemeColorThread& worker, luxa::test::FakeScheduler& clock,
                  std::function<void(const device::WorkerPayload&)> toMain) {
        auto copy = worker.clone();
        copy->markSpawned(device::MessagePort(std::make_shared<CallbackEndpoint>(
            [toMain = std::move(toMain)](const WorkerMessage& m) { toMain(m.payload); })));
        running = std::unique_ptr<ScreenThemeColorThread>(static_cast<ScreenThemeColorThread*>(copy.release()));
        running->runWorker(device::WorkerEnvironment{&clock, [this] { ended = true; }}, device::MessagePort{});
    }
    void send(const WorkerMessage& m) {
        if (!ended) running->handleMessage(m);
    }
    std::unique_ptr<ScreenThemeColorThread> running;
    bool ended = false;
};

TEST(ScreenWorker, CapturesOnlyWhileResumedAndFollowsTheScreen) {
    luxa::test::FakeScheduler clock;
    auto lib = std::make_shared<test::FakeCaptureLibrary::State>();
    ScreenThemeColorThread worker(100, test::fakeOpener(lib));
    EXPECT_EQ(worker.handlerNames(),
              (std::vector<std::string>{"kill", "pause", "mainSend", "ScreenThemeColorThreadHandlerListener"}));
    std::vector<std::size_t> sent;  // sizes of the colour lists received
    WorkerHarness h(worker, clock, [&sent](const device::WorkerPayload& p) {
        if (auto colours = decodeScreenColors(p)) sent.push_back(colours->size());
    });

    clock.advance(300ms);
    EXPECT_TRUE(sent.empty()) << "spawned paused";
    EXPECT_EQ(lib->gpuCalls + lib->cpuCalls, 0);

    h.send(WorkerMessage::control("pause", false));
    clock.advance(100ms);
    EXPECT_EQ(sent, (std::vector<std::size_t>{0})) << "no areas yet: an empty list";

    h.send(WorkerMessage::raw(buildAllCaptureAreas(1920, 1080, 0.1)));
    clock.advance(200ms);
    EXPECT_EQ(sent, (std::vector<std::size_t>{0, 128, 128}));
    // The layouts in use (an int): the library gets one layout, the message still 128.
    h.send(WorkerMessage::raw(0b0010));
    clock.advance(100ms);
    EXPECT_EQ(sent.back(), 128u);
    EXPECT_EQ(lib->lastAreas.size(), 128u);
    h.send(WorkerMessage::raw(0b1111));

    // 4K: the period drops to 50 ms from the next tick on.
    lib->width = 3840;
    lib->height = 2160;
    clock.advance(100ms);
    EXPECT_EQ(h.running->capturePeriodMs(), 50);
    const std::size_t before = sent.size();
    clock.advance(100ms);
    EXPECT_EQ(sent.size(), before + 2);
    for (std::size_t i = 0; i + 3 < lib->lastAreas.size(); i += 4) {
        EXPECT_LE(lib->lastAreas[i + 2], 192);
        EXPECT_LE(lib->lastAreas[i + 3], 108);
    }

    h.send(WorkerMessage::control("pause", true));
    const std::size_t paused = sent.size();
    clock.advance(200ms);
    EXPECT_EQ(sent.size(), paused);

    h.send(WorkerMessage::control("kill", true));
    EXPECT_EQ(lib->releaseCalls, 1);
    EXPECT_TRUE(h.ended);
    clock.advance(500ms);
    EXPECT_EQ(clock.pendingCount(), 0u) << "no timer outlives the kill";
}

// ---- the sync road on a private X server ---------------------------------------

class RecordingDeviceThread final : public device::DeviceThreadClient {
public:
    void sendToDeviceThread(device::MainSendPayload payload) override {
        if (auto* request = std::get_if<device::ColorSendRequest>(&payload)) requests.push_back(*request);
    }
    std::vector<device::ColorSendRequest> requests;
};

constexpr RgbColor kLeft{0, 0, 255};
constexpr RgbColor kRight{255, 0, 0};
constexpr RgbColor kTop{0, 255, 0};
constexpr RgbColor kBottom{255, 255, 0};

class SyncRoadTest : public test::EngineFixture {
protected:
    void SetUp() override {
        if (!xvfb_.ok()) GTEST_SKIP() << xvfb_.error();
        setenv("DISPLAY", xvfb_.name().c_str(), 1);
        Display* painter = XOpenDisplay(nullptr);
        ASSERT_NE(painter, nullptr);
        const Window root = DefaultRootWindow(painter);
        GC gc = XCreateGC(painter, root, 0, nullptr);
        auto fill = [&](RgbColor c, int x, int y, unsigned w, unsigned h) {
            XSetForeground(painter, gc, (static_cast<unsigned long>(c.r) << 16) | (c.g << 8) | c.b);
            XFillRectangle(painter, root, gc, x, y, w, h);
        };
        fill({0, 0, 0}, 0, 0, 1920, 1080);
        fill(kLeft, 0, 0, 240, 1080);
        fill(kRight, 1680, 0, 240, 1080);
        fill(kTop, 240, 0, 1440, 135);
        fill(kBottom, 240, 945, 1440, 135);
        XFreeGC(painter, gc);
        XSync(painter, False);
        XCloseDisplay(painter);
    }

    luxa::test::XvfbDisplay xvfb_{1920, 1080, 24};
};

TEST_F(SyncRoadTest, TheScreenEdgesReachTheDeviceSideInSyncMode) {
    // The main side: the real colour output cuts the colours by the product's
    // zones and wraps them in the request; the device thread is a recorder.
    RecordingDeviceThread deviceThread;
    device::ColorOutput colourOutput(products, deviceThread);
    ColourDeviceOutput realOutput(colourOutput);
    services.device = &realOutput;
    CaptureLibraryBinding mainBinding;  // the real library, opened from the executable's folder
    ScreenThemeColorOutPut mainScreen(mainBinding);
    ASSERT_EQ(mainScreen.width(), 1920);
    services.captureAreas = [&mainScreen] { return mainScreen.buildAllCaptureAreas(); };

    auto bar = addProduct("A", "SYNC");
    bar->modeAttribute.syncSettings.smoothing = 0.3;
    select(bar);
    ModeControllerRegistry& r = registry();
    r.syncMovieGame().restartSources();
    ASSERT_EQ(workers.posted["ScreenThemeColorThread"].size(), 512u);

    // The worker side, with its own binding of the real library.
    ScreenThemeColorThread worker(mainScreen.delayMilliseconds(), {});
    WorkerHarness h(worker, clock, [this](const device::WorkerPayload& p) { workers.deliver(kScreenWorkerName, p); });
    h.send(WorkerMessage::raw(workers.posted["ScreenThemeColorThread"]));
    h.send(WorkerMessage::control("pause", false));
    clock.advance(100ms);

    ASSERT_EQ(deviceThread.requests.size(), 1u);
    const device::ColorSendRequest& request = deviceThread.requests[0];
    ASSERT_TRUE(request.sides.has_value());
    const model::SideColorSet& sides = *request.sides;
    EXPECT_EQ(sides.bindProductId, "1-A-Bar");
    EXPECT_DOUBLE_EQ(request.smoothing, 0.3);
    EXPECT_EQ(sides.right, std::vector<RgbColor>(6, kRight));
    EXPECT_EQ(sides.left, std::vector<RgbColor>(6, kLeft));
    ASSERT_EQ(sides.top.size(), 12u);
    EXPECT_EQ(sides.top[0], kRight) << "the top band runs right to left";
    for (std::size_t i = 2; i <= 9; ++i) EXPECT_EQ(sides.top[i], kTop) << "top " << i;
    EXPECT_EQ(sides.top[11], kLeft);
    EXPECT_EQ(sides.rightBottom, (std::vector<RgbColor>{kBottom, kBottom, kBottom, kRight}));
    EXPECT_EQ(sides.leftBottom, (std::vector<RgbColor>{kLeft, kBottom, kBottom, kBottom}));

    h.send(WorkerMessage::control("kill", true));
}

}  // namespace
}  // namespace luxa::engine
