// What one colour call of the screen worker costs: capture plus reduction of the 128
// areas it asks for (four layouts of 32 around the edges), beside one bare
// XShmGetImage of the whole screen, on the same server in the same run.
//
//   bare copy     one XShmGetImage of the root window, nothing else
//   whole screen  the whole screen copied, shrunk and reduced (the path before strips)
//   strips        only the strips the areas read copied, then shrunk and reduced
//   static        strips with the screen's damage followed, on a screen nobody draws on
//                 (the call returns the previous result without copying)
//
// Screens: a flat desktop, and colour gradients where nearly every sampled pixel
// differs (the octree's worst case); at 1920 x 1080 (scale 0.1) and 3840 x 2160
// (scale 0.05). Each capture benchmark reports `x_bare`, its time over the bare copy
// of the same screen measured just before it.
//
// Runs on Xvfb servers of its own. With PIXGRAB_BENCH_USE_DISPLAY set it runs on
// DISPLAY instead, at that screen's size.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScreenCaptor.h"
#include "WorkerAreas.h"
#include "x11/X11Captor.h"
#ifdef LUXA_BENCH_XVFB
#include "XvfbDisplay.h"
#endif

namespace {

const char* const kUsage =
    "capture_bench: the cost of one screen-worker colour call against one bare copy of the screen.\n"
    "\n"
    "By default it starts its own Xvfb servers (1920 x 1080 and 3840 x 2160).\n"
    "PIXGRAB_BENCH_USE_DISPLAY=1 runs it on DISPLAY instead, at that screen's size. The\n"
    "benchmark paints that screen and keeps a connection open while it runs; a server\n"
    "that resets when its last client leaves (Xvfb or Xorg without -noreset) wipes the\n"
    "picture whenever no other client holds a connection, so start such a server with\n"
    "-noreset (or keep a client connected) or the figures are those of a wiped screen.\n"
    "\n";

enum Screen { kFlat = 0, kGradients = 1 };

struct BenchScreen {
    std::string name;
    int width = 0;
    int height = 0;
    float scale = 0.1f;
    // Held open for the whole run: a painted screen stays painted.
    Display* painter = nullptr;
};

std::vector<BenchScreen> displays;
// The bare copy's time per screen, by display and picture, for `x_bare`.
std::map<std::pair<int, int>, double> bareSeconds;

float scaleFor(int width, int height) {
    if (width <= 1920 && height <= 1080) return 0.1f;
    const double rate = std::min(192.0 / width, 108.0 / height);
    return static_cast<float>(static_cast<int>(rate * 1000.0 + 0.5) / 1000.0);
}

BenchScreen& use(int index) {
    BenchScreen& d = displays.at(static_cast<std::size_t>(index));
    setenv("DISPLAY", d.name.c_str(), 1);
    return d;
}

// Paints the whole root window.
void paint(const BenchScreen& d, Screen screen) {
    Display* display = d.painter;
    const int s = DefaultScreen(display);
    const Window root = RootWindow(display, s);
    GC gc = XCreateGC(display, root, 0, nullptr);
    const auto w = static_cast<unsigned>(d.width);
    const auto h = static_cast<unsigned>(d.height);
    if (screen == kFlat) {
        // A plain desktop: one background colour, a task bar and a window.
        XSetForeground(display, gc, 0x1E3A5F);
        XFillRectangle(display, root, gc, 0, 0, w, h);
        XSetForeground(display, gc, 0x202020);
        XFillRectangle(display, root, gc, 0, d.height - 48, w, 48);
        XSetForeground(display, gc, 0xF0F0F0);
        XFillRectangle(display, root, gc, d.width / 6, d.height / 7, w / 2, h / 2);
    } else {
        XImage* image = XCreateImage(display, DefaultVisual(display, s), static_cast<unsigned>(DefaultDepth(display, s)),
                                     ZPixmap, 0, nullptr, w, h, 32, 0);
        image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * h));
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                const unsigned long r = (x * 4) & 255;
                const unsigned long g = (y * 3) & 255;
                const unsigned long b = ((x + y) * 2) & 255;
                XPutPixel(image, x, y, (r << 16) | (g << 8) | b);
            }
        XPutImage(display, root, gc, image, 0, 0, 0, 0, w, h);
        XDestroyImage(image);
    }
    XFreeGC(display, gc);
    XSync(display, False);
}

void label(benchmark::State& state, const BenchScreen& d) {
    state.SetLabel(std::to_string(d.width) + "x" + std::to_string(d.height) +
                   (state.range(1) == kFlat ? " flat" : " gradients"));
}

void BM_BareCopy(benchmark::State& state) {
    const BenchScreen& d = use(static_cast<int>(state.range(0)));
    paint(d, static_cast<Screen>(state.range(1)));
    label(state, d);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    const int s = DefaultScreen(display);
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, s), static_cast<unsigned>(DefaultDepth(display, s)),
                                    ZPixmap, nullptr, &info, static_cast<unsigned>(d.width),
                                    static_cast<unsigned>(d.height));
    info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * d.height, IPC_CREAT | 0600);
    info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    XShmAttach(display, &info);
    XSync(display, False);
    shmctl(info.shmid, IPC_RMID, nullptr);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        XShmGetImage(display, RootWindow(display, s), image, 0, 0, AllPlanes);
        benchmark::DoNotOptimize(image->data[0]);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0)
        bareSeconds[{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))}] =
            spent.count() / static_cast<double>(state.iterations());
    XShmDetach(display, &info);
    XSync(display, False);
    shmdt(info.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    XCloseDisplay(display);
}

// One colour call per iteration through a captor with `options`, as the library's
// colour export makes it.
void captureAndReduce(benchmark::State& state, pixgrab::X11Captor::Options options) {
    const BenchScreen& d = use(static_cast<int>(state.range(0)));
    paint(d, static_cast<Screen>(state.range(1)));
    label(state, d);
    pixgrab::X11Captor captor(options);
    pixgrab::AreaColorResult result;
    const std::vector<std::int32_t> areas = pixgrab::test::workerAreas(d.width, d.height, d.scale);
    const auto n = static_cast<std::int32_t>(areas.size());
    // The first call sets everything up (and, following damage, copies once).
    if (pixgrab::colorCall(captor, result, d.scale, areas.data(), n) == nullptr) {
        state.SkipWithError("capture failed");
        return;
    }
    const unsigned long long pixelsBefore = captor.copiedPixels();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::int32_t* colors = pixgrab::colorCall(captor, result, d.scale, areas.data(), n);
        if (colors == nullptr) {
            state.SkipWithError("capture failed");
            break;
        }
        benchmark::DoNotOptimize(colors[0]);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (state.iterations() == 0) return;
    const double perCall = spent.count() / static_cast<double>(state.iterations());
    const auto bare = bareSeconds.find({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    if (bare != bareSeconds.end() && bare->second > 0) state.counters["x_bare"] = perCall / bare->second;
    state.counters["screen_share_copied"] =
        static_cast<double>(captor.copiedPixels() - pixelsBefore) / static_cast<double>(state.iterations()) /
        (static_cast<double>(d.width) * d.height);
}

void BM_WholeScreen(benchmark::State& state) { captureAndReduce(state, {true, false, false}); }
void BM_Strips(benchmark::State& state) { captureAndReduce(state, {true, true, false}); }
void BM_StaticScreen(benchmark::State& state) { captureAndReduce(state, {true, true, true}); }

// The reduction alone (shrunk grid to 128 colours), for the breakdown.
void BM_ReduceOnly(benchmark::State& state) {
    pixgrab::PixelGrid grid;
    grid.resize(192, 108);
    for (int y = 0; y < 108; ++y)
        for (int x = 0; x < 192; ++x) {
            const int sx = x * 10;
            const int sy = y * 10;
            grid.at(x, y) = state.range(0) == kFlat
                                ? pixgrab::Rgb{0x1E, 0x3A, 0x5F}
                                : pixgrab::Rgb{static_cast<std::uint8_t>((sx * 4) & 255),
                                               static_cast<std::uint8_t>((sy * 3) & 255),
                                               static_cast<std::uint8_t>(((sx + sy) * 2) & 255)};
        }
    const std::vector<std::int32_t> values = pixgrab::test::workerAreas(1920, 1080, 0.1);
    const std::vector<pixgrab::CaptureArea> areas =
        pixgrab::readCaptureAreas(values.data(), static_cast<std::int32_t>(values.size()));
    pixgrab::AreaColorSelector selector;
    for (auto _ : state) benchmark::DoNotOptimize(pixgrab::colorAreas(grid, areas, selector));
}

void registerAll() {
    auto each = [](benchmark::internal::Benchmark* b) {
        for (std::size_t i = 0; i < displays.size(); ++i)
            for (int screen : {kFlat, kGradients}) b->Args({static_cast<int>(i), screen});
        b->ArgNames({"display", "gradients"})->Unit(benchmark::kMillisecond);
    };
    // In this order: each capture benchmark compares with the bare copies before it.
    each(benchmark::RegisterBenchmark("BM_BareCopy", BM_BareCopy));
    each(benchmark::RegisterBenchmark("BM_WholeScreen", BM_WholeScreen));
    each(benchmark::RegisterBenchmark("BM_Strips", BM_Strips));
    each(benchmark::RegisterBenchmark("BM_StaticScreen", BM_StaticScreen));
    benchmark::RegisterBenchmark("BM_ReduceOnly", BM_ReduceOnly)
        ->ArgName("gradients")
        ->Arg(kFlat)
        ->Arg(kGradients)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) std::fputs(kUsage, stdout);
    }
    // Before any server is started: --help ends the program here.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#ifdef LUXA_BENCH_XVFB
    std::vector<std::unique_ptr<luxa::test::XvfbDisplay>> servers;
#endif
    std::vector<std::string> names;
    if (std::getenv("PIXGRAB_BENCH_USE_DISPLAY") != nullptr) {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr) {
            std::fputs("capture_bench: PIXGRAB_BENCH_USE_DISPLAY is set but DISPLAY is not\n", stderr);
            return 1;
        }
        names.emplace_back(name);
    } else {
#ifdef LUXA_BENCH_XVFB
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
            servers.push_back(std::make_unique<luxa::test::XvfbDisplay>(w, h, 24));
            if (!servers.back()->ok()) {
                std::fprintf(stderr, "capture_bench: %s\n", servers.back()->error().c_str());
                return 1;
            }
            names.push_back(servers.back()->name());
        }
#else
        std::fputs("capture_bench: built without Xvfb support; set PIXGRAB_BENCH_USE_DISPLAY\n", stderr);
        return 1;
#endif
    }
    for (const std::string& name : names) {
        Display* painter = XOpenDisplay(name.c_str());
        if (painter == nullptr) {
            std::fprintf(stderr, "capture_bench: cannot open the X display %s\n", name.c_str());
            return 1;
        }
        const int s = DefaultScreen(painter);
        BenchScreen d{name, DisplayWidth(painter, s), DisplayHeight(painter, s), 0.1f, painter};
        d.scale = scaleFor(d.width, d.height);
        displays.push_back(d);
    }
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const BenchScreen& d : displays) XCloseDisplay(d.painter);
    return 0;
}
