// The C exports. All library state is process-global, as the exports demand; the
// working state of a colour call lives in that call.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Platform.h"
#include "pixgrab.h"

namespace pixgrab {
namespace {

struct Library {
    std::atomic<bool> useGpu{false};
    AreaColorResult lastAreaColors;
    std::unique_ptr<ScreenCaptor> cpu;
    std::unique_ptr<GpuCaptor> gpu;

    ScreenCaptor& cpuCaptor() {
        if (!cpu) cpu = makeCpuCaptor();
        return *cpu;
    }
    GpuCaptor& gpuCaptor() {
        if (!gpu) gpu = makeGpuCaptor();
        return *gpu;
    }
};

// Lives until the library is unloaded; the captors release what they hold then.
Library& library() {
    static Library instance;
    return instance;
}

// What the image exports return on success: their result carries no image.
char capturedMarker;

void* discardCapture(bool full, float scale) {
    try {
        PixelGrid grid;
        std::string error;
        ScreenCaptor& captor = library().cpuCaptor();
        if (full ? captor.captureFull(grid, error) : captor.captureGrid(scale, grid, error)) return &capturedMarker;
        std::fprintf(stderr, "Captured image failed\npixgrab: %s\n", error.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Captured image failed\npixgrab: %s\n", e.what());
    }
    return nullptr;
}

}  // namespace
}  // namespace pixgrab

using namespace pixgrab;

extern "C" {

int32_t getScreenImgW(void) { return screenWidth(); }

int32_t getScreenImgH(void) { return screenHeight(); }

bool isDxgiSupported(void) {
    bool supported = false;
    try {
        supported = probeGpu();
    } catch (const std::exception&) {
        supported = false;
    }
    library().useGpu = supported;
    return supported;
}

int32_t initDxgi(void) {
    try {
        return library().gpuCaptor().initialize();
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t* mallocInt32Array(int32_t n) {
    if (n < 0) return nullptr;
    // Eight bytes per element, as the callers have always been given; at least one
    // element so that null only ever means failure.
    const std::size_t elements = n == 0 ? 1 : static_cast<std::size_t>(n);
    return static_cast<int32_t*>(std::malloc(elements * 8));
}

void freeInt32(int32_t* p) { std::free(p); }

int32_t* getThemColorToScaleRateCpu(float scale, const int32_t* areas, int32_t n) {
    Library& lib = library();
    try {
        return colorCall(lib.cpuCaptor(), lib.lastAreaColors, scale, areas, n);
    } catch (const std::exception&) {
        return nullptr;
    }
}

int32_t* getThemColorToScaleRateGpu(float scale, const int32_t* areas, int32_t n) {
    Library& lib = library();
    try {
        GpuCaptor& captor = lib.gpuCaptor();
        captor.initialize();  // 0 while it is up already; a failure shows in the capture
        return colorCall(captor, lib.lastAreaColors, scale, areas, n);
    } catch (const std::exception&) {
        return nullptr;
    }
}

int32_t* getThemColorToScaleRate(float scale, const int32_t* areas, int32_t n) {
    return library().useGpu ? getThemColorToScaleRateGpu(scale, areas, n)
                            : getThemColorToScaleRateCpu(scale, areas, n);
}

void releaseImg(void) {
    Library& lib = library();
    if (lib.useGpu && lib.gpu) lib.gpu->release();
    // The CPU captor keeps its screen connection and buffers between calls; they go too.
    if (lib.cpu) lib.cpu->release();
    lib.lastAreaColors.reset();
}

void* getScreenImg(void) { return discardCapture(true, 1.0f); }

void* getScreenImgToScaleRate(float scale) { return discardCapture(false, scale); }

void* getScreenImgToScale(void) { return getScreenImgToScaleRate(0.5f); }

int32_t add(int32_t a, int32_t b) {
    // Wraps around instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // extern "C"
