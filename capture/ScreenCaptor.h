#pragma once
// The neutral part of every capture path.
//
// A backend only grabs: it brings up whatever it needs for the current screen size
// and hands back one image of the screen. Everything else is done here the same way
// for every backend: the scale check, the shrink into the pixel grid, the areas
// checked against the grid, the colour of each area and the packed result.

#include <cstdint>
#include <memory>
#include <string>

#include "AreaColor.h"
#include "Shrink.h"

namespace pixgrab {

// One grabbed screen image; valid until the next grab or release of its captor.
struct GrabbedFrame {
    FrameView view;
    // The backend has already shrunk the image to the size the scale asks for.
    bool scaled = false;
};

class ScreenCaptor {
public:
    virtual ~ScreenCaptor() = default;

    // The screen shrunk by `scale` (in (0, 1]) into `grid`. False with the reason in
    // `error` when the scale is out of range or the grab fails.
    bool captureGrid(float scale, PixelGrid& grid, std::string& error);
    // The screen at full size.
    bool captureFull(PixelGrid& grid, std::string& error);

    // Drops what the backend keeps between grabs (connections, buffers, devices);
    // the next grab brings it up again.
    virtual void release() {}

protected:
    // Grabs the screen. `scale` is in (0, 1]; a backend that shrinks by itself returns
    // an image already shrunk by it and sets `scaled`, the others ignore it.
    virtual bool grab(float scale, GrabbedFrame& frame, std::string& error) = 0;
};

// The result of the last colour call: three int32 (r, g, b) per area, owned by the
// library until the next colour call or `reset`.
class AreaColorResult {
public:
    std::int32_t* data() const { return values_.get(); }
    std::size_t areaCount() const { return areaCount_; }
    bool empty() const { return values_ == nullptr; }
    void replace(std::unique_ptr<std::int32_t[]> values, std::size_t areaCount) {
        values_ = std::move(values);
        areaCount_ = areaCount;
    }
    void reset() { replace(nullptr, 0); }

private:
    std::unique_ptr<std::int32_t[]> values_;
    std::size_t areaCount_ = 0;
};

// One colour call: captures through `captor`, colours each whole group of four values
// of `areas` (x0, y0, x1, y1 in grid pixels) and stores the colours in `result`.
//
// Areas are clipped to the grid first; one that does not touch it is black. A call
// that fails writes "Captured image failed" and its reason to standard error and
// returns the previous result when that has exactly as many areas as asked for,
// otherwise null: a caller never reads a result of another length.
std::int32_t* colorCall(ScreenCaptor& captor, AreaColorResult& result, float scale, const std::int32_t* areas,
                        std::int32_t n);

// Colours `areas` on `grid` into a new array of 3 int32 per area (never null).
std::unique_ptr<std::int32_t[]> colorAreas(const PixelGrid& grid, const std::vector<CaptureArea>& areas);

}  // namespace pixgrab
