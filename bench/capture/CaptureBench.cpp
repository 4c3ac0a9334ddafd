// One capture plus reduction of a 1920 x 1080 screen into the 128 areas the screen
// worker asks for, through the built library as the application calls it, beside a
// bare XShmGetImage of the same screen. Two screens: a flat desktop, and one full of
// colour gradients where nearly every sampled pixel differs (the octree's worst case).
//
// Runs on its own Xvfb when the test support library is built, otherwise on DISPLAY.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ScreenCaptor.h"
#include "WorkerAreas.h"
#include "native/NativeLibrary.h"
#ifdef LUXA_BENCH_XVFB
#include "XvfbDisplay.h"
#endif

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr float kScale = 0.1f;

enum Screen { kFlat = 0, kGradients = 1 };

// Paints the whole root window.
void paint(Screen screen) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    const int s = DefaultScreen(display);
    const Window root = RootWindow(display, s);
    GC gc = XCreateGC(display, root, 0, nullptr);
    if (screen == kFlat) {
        // A plain desktop: one background colour, a task bar and a window.
        XSetForeground(display, gc, 0x1E3A5F);
        XFillRectangle(display, root, gc, 0, 0, kWidth, kHeight);
        XSetForeground(display, gc, 0x202020);
        XFillRectangle(display, root, gc, 0, kHeight - 48, kWidth, 48);
        XSetForeground(display, gc, 0xF0F0F0);
        XFillRectangle(display, root, gc, 300, 150, 1100, 700);
    } else {
        XImage* image = XCreateImage(display, DefaultVisual(display, s), static_cast<unsigned>(DefaultDepth(display, s)),
                                     ZPixmap, 0, nullptr, kWidth, kHeight, 32, 0);
        image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned long r = (x * 4) & 255;
                const unsigned long g = (y * 3) & 255;
                const unsigned long b = ((x + y) * 2) & 255;
                XPutPixel(image, x, y, (r << 16) | (g << 8) | b);
            }
        XPutImage(display, root, gc, image, 0, 0, 0, 0, kWidth, kHeight);
        XDestroyImage(image);
    }
    XFreeGC(display, gc);
    XSync(display, False);
    XCloseDisplay(display);
}

void BM_BareXShmGetImage(benchmark::State& state) {
    paint(static_cast<Screen>(state.range(0)));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    const int s = DefaultScreen(display);
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, s), static_cast<unsigned>(DefaultDepth(display, s)),
                                    ZPixmap, nullptr, &info, kWidth, kHeight);
    info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * kHeight, IPC_CREAT | 0600);
    info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    XShmAttach(display, &info);
    XSync(display, False);
    shmctl(info.shmid, IPC_RMID, nullptr);
    for (auto _ : state) {
        XShmGetImage(display, RootWindow(display, s), image, 0, 0, AllPlanes);
        benchmark::DoNotOptimize(image->data[0]);
    }
    XShmDetach(display, &info);
    XSync(display, False);
    shmdt(info.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    XCloseDisplay(display);
}
BENCHMARK(BM_BareXShmGetImage)->ArgName("gradients")->Arg(kFlat)->Arg(kGradients)->Unit(benchmark::kMillisecond);

void BM_CaptureAndReduce(benchmark::State& state) {
    paint(static_cast<Screen>(state.range(0)));
    using ColorFn = std::int32_t* (*)(float, std::int32_t*, std::int32_t);
    luxa::NativeLibrary library = luxa::NativeLibrary::open("pixgrab");
    auto colors = library.function<ColorFn>("getThemColorToScaleRateCpu");
    auto release = library.function<void (*)()>("releaseImg");
    std::vector<std::int32_t> areas = pixgrab::test::workerAreas(kWidth, kHeight, kScale);
    for (auto _ : state) {
        std::int32_t* result = colors(kScale, areas.data(), static_cast<std::int32_t>(areas.size()));
        if (result == nullptr) {
            state.SkipWithError("capture failed");
            break;
        }
        benchmark::DoNotOptimize(result[0]);
    }
    release();
}
BENCHMARK(BM_CaptureAndReduce)->ArgName("gradients")->Arg(kFlat)->Arg(kGradients)->Unit(benchmark::kMillisecond);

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
    const std::vector<std::int32_t> values = pixgrab::test::workerAreas(kWidth, kHeight, kScale);
    const std::vector<pixgrab::CaptureArea> areas =
        pixgrab::readCaptureAreas(values.data(), static_cast<std::int32_t>(values.size()));
    pixgrab::AreaColorSelector selector;
    for (auto _ : state) benchmark::DoNotOptimize(pixgrab::colorAreas(grid, areas, selector));
}
BENCHMARK(BM_ReduceOnly)->ArgName("gradients")->Arg(kFlat)->Arg(kGradients)->Unit(benchmark::kMicrosecond);

// The shrink alone (captured image to the shrunk grid), for the breakdown.
void BM_ShrinkOnly(benchmark::State& state) {
    const std::size_t stride = kWidth * 4;
    std::vector<std::uint8_t> image(stride * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &image[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4];
            p[0] = static_cast<std::uint8_t>((x + y) * 2);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>(x * 4);
        }
    const pixgrab::FrameView frame{image.data(), kWidth, kHeight, stride, pixgrab::PixelLayout{}, false};
    const pixgrab::GridSize size = *pixgrab::scaledSize(kWidth, kHeight, kScale);
    pixgrab::PixelGrid grid;
    for (auto _ : state) {
        pixgrab::shrinkFrame(frame, kScale, size, grid);
        benchmark::DoNotOptimize(grid.pixels.data());
    }
}
BENCHMARK(BM_ShrinkOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
#ifdef LUXA_BENCH_XVFB
    std::unique_ptr<luxa::test::XvfbDisplay> xvfb;
    if (std::getenv("PIXGRAB_BENCH_USE_DISPLAY") == nullptr) {
        xvfb = std::make_unique<luxa::test::XvfbDisplay>(kWidth, kHeight, 24);
        if (!xvfb->ok()) {
            std::fprintf(stderr, "capture_bench: %s\n", xvfb->error().c_str());
            return 1;
        }
        setenv("DISPLAY", xvfb->name().c_str(), 1);
    }
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
