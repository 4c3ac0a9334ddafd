// Linux: the CPU path over X11. There is no desktop duplication here, so the GPU path
// behaves as on a machine without it: the probe says no, and a GPU colour call fails
// and keeps the previous result.

#include <cstdio>

#include "../Platform.h"
#include "X11Captor.h"
#include "X11ScreenSize.h"

namespace pixgrab {
namespace {

class NoDesktopDuplication final : public GpuCaptor {
public:
    std::int32_t initialize() override { return 0; }

protected:
    bool grab(float, GrabbedFrame&, std::string& error) override {
        error = "desktop duplication is not available on this system";
        return false;
    }
};

// Lives until the library is unloaded.
X11ScreenSize& screenSizeReader() {
    static X11ScreenSize reader;
    return reader;
}

std::int32_t screenSide(bool width) {
    std::string error;
    const std::optional<ScreenSize> size = screenSizeReader().read(error);
    if (!size) {
        std::fprintf(stderr, "pixgrab: %s\n", error.c_str());
        return 0;
    }
    return width ? size->width : size->height;
}

}  // namespace

std::int32_t screenWidth() { return screenSide(true); }
std::int32_t screenHeight() { return screenSide(false); }

std::unique_ptr<ScreenCaptor> makeCpuCaptor() { return std::make_unique<X11Captor>(); }
std::unique_ptr<GpuCaptor> makeGpuCaptor() { return std::make_unique<NoDesktopDuplication>(); }

bool probeGpu() { return false; }

}  // namespace pixgrab
