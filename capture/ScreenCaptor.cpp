#include "ScreenCaptor.h"

#include <cstdio>
#include <exception>
#include <new>

namespace pixgrab {

bool ScreenCaptor::captureGrid(float scale, PixelGrid& grid, std::string& error) {
    if (!(scale > 0.0f && scale <= 1.0f)) {
        error = "scale " + std::to_string(scale) + " is not in (0, 1]";
        return false;
    }
    GrabbedFrame frame;
    if (!grab(scale, frame, error)) return false;
    if (!isUsable(frame.view)) {
        error = "the captured image is unusable";
        return false;
    }
    if (frame.scaled) {
        copyFrame(frame.view, grid);
        return true;
    }
    const std::optional<GridSize> size = scaledSize(frame.view.width, frame.view.height, scale);
    if (!size) {
        error = "scale " + std::to_string(scale) + " leaves no pixel of a " + std::to_string(frame.view.width) + " x " +
                std::to_string(frame.view.height) + " screen";
        return false;
    }
    shrinkFrame(frame.view, scale, *size, grid);
    return true;
}

bool ScreenCaptor::captureFull(PixelGrid& grid, std::string& error) {
    GrabbedFrame frame;
    if (!grab(1.0f, frame, error)) return false;
    if (!isUsable(frame.view)) {
        error = "the captured image is unusable";
        return false;
    }
    copyFrame(frame.view, grid);
    return true;
}

std::unique_ptr<std::int32_t[]> colorAreas(const PixelGrid& grid, const std::vector<CaptureArea>& areas) {
    // Room for one value even without areas, so that a successful call never
    // returns null.
    auto values = std::make_unique<std::int32_t[]>(std::max<std::size_t>(areas.size() * 3, 1));
    AreaColorSelector selector;
    const int centreX = grid.width / 2;
    const int centreY = grid.height / 2;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const CaptureArea area = clipToGrid(areas[i], grid.width, grid.height);
        const Rgb color = selector.computeAreaColor(grid, area, centreX, centreY);
        values[3 * i] = color.r;
        values[3 * i + 1] = color.g;
        values[3 * i + 2] = color.b;
    }
    return values;
}

namespace {

std::int32_t* failed(const AreaColorResult& result, std::size_t areaCount, const std::string& reason) {
    std::fputs("Captured image failed\n", stderr);
    std::fprintf(stderr, "pixgrab: %s\n", reason.c_str());
    return result.areaCount() == areaCount ? result.data() : nullptr;
}

}  // namespace

std::int32_t* colorCall(ScreenCaptor& captor, AreaColorResult& result, float scale, const std::int32_t* areas,
                        std::int32_t n) {
    const std::size_t areaCount = n > 0 ? static_cast<std::size_t>(n) / 4 : 0;
    try {
        if (n < 0) return failed(result, areaCount, "negative area value count " + std::to_string(n));
        if (areas == nullptr && areaCount > 0) return failed(result, areaCount, "no area list");
        PixelGrid grid;
        std::string error;
        if (!captor.captureGrid(scale, grid, error)) return failed(result, areaCount, error);
        result.replace(colorAreas(grid, readCaptureAreas(areas, n)), areaCount);
        return result.data();
    } catch (const std::exception& e) {
        return failed(result, areaCount, e.what());
    }
}

}  // namespace pixgrab
