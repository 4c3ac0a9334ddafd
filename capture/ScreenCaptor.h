#pragma once
// The neutral part of every capture path.
//
// A backend only grabs: it brings up whatever it needs for the current screen size
// and hands back one image of the screen. Everything else is done here the same way
// for every backend: the scale check, the shrink into the pixel grid, the areas
// checked against the grid, the colour of each area and the packed result.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AreaColor.h"
#include "Bands.h"
#include "Shrink.h"

namespace pixgrab {

// One grabbed screen image; valid until the next grab or release of its captor.
struct GrabbedFrame {
    FrameView view;
    // The backend has already shrunk the image to the size the scale asks for.
    bool scaled = false;
};

// What a capture of the areas found.
enum class CaptureOutcome {
    Failed,
    Copied,     // the covered pixels of the grid are fresh
    Unchanged,  // nothing under the areas changed since the last capture of the same areas
};

class ScreenCaptor {
public:
    virtual ~ScreenCaptor() = default;

    // The pixels of the screen shrunk by `scale` that `areas` (grid pixels) cover,
    // into `grid` (which has the shrunk size afterwards; pixels no area covers are
    // left as they were). A backend that copies strips copies only what the areas
    // read, and nothing when it knows that none of it changed since the last capture
    // of the same areas at the same scale: then `grid` (which must be the same grid
    // from call to call, as `scratchGrid` is) still holds that capture's pixels and
    // the outcome is Unchanged. Other backends grab the whole screen.
    //
    // While strips come in, `rowsReady` (when given) learns how many grid rows from
    // the top are final, so that the caller can colour the areas above them while
    // the rest is still being copied.
    using RowsReady = std::function<void(int rows)>;
    CaptureOutcome captureAreas(float scale, const std::vector<CaptureArea>& areas, PixelGrid& grid,
                                std::string& error, const RowsReady& rowsReady = {});

    // The screen shrunk by `scale` (in (0, 1]) into `grid`. False with the reason in
    // `error` when the scale is out of range or the grab fails.
    bool captureGrid(float scale, PixelGrid& grid, std::string& error);
    // The screen at full size.
    bool captureFull(PixelGrid& grid, std::string& error);

    // Drops what the backend keeps between grabs (connections, buffers, devices);
    // the next grab brings it up again.
    virtual void release() {}

    // Working memory of the colour calls made through this captor: the grid and the
    // octree pool are reused so a call does not fault in fresh pages every time.
    // Nothing in them carries over: the grid is overwritten and the octree emptied
    // after every area.
    PixelGrid& scratchGrid() { return grid_; }
    AreaColorSelector& scratchSelector() { return selector_; }

protected:
    // Grabs the screen. `scale` is in (0, 1]; a backend that shrinks by itself returns
    // an image already shrunk by it and sets `scaled`, the others ignore it.
    virtual bool grab(float scale, GrabbedFrame& frame, std::string& error) = 0;

    // Backends that copy parts of the screen say so and implement the two below.
    virtual bool copiesStrips() const { return false; }
    // The screen size as the backend knows it now.
    virtual bool screenSize(int& width, int& height, std::string& error);
    // Copies the strips of `plan` into memory of the backend: all of them when `fresh`,
    // otherwise those whose pixels may have changed since they were last copied.
    // `images` gets one entry per strip (valid until the next grab or release),
    // `copied` marks the strips copied now, `layout` tells the channels' places. Each
    // strip is handed to `arrived` as soon as it is in (with `layout` set), so that
    // it is shrunk while the others are still being copied.
    using StripArrived = std::function<void(std::size_t strip)>;
    virtual bool grabStrips(const BandPlan& plan, bool fresh, std::vector<StripImage>& images,
                            std::vector<bool>& copied, PixelLayout& layout, const StripArrived& arrived,
                            std::string& error);
    // Forgets the plan, so that the next capture of areas copies everything.
    void forgetPlan() { planValid_ = false; }

private:
    PixelGrid grid_;
    AreaColorSelector selector_;
    // The plan of the last capture of areas and the list it was made for.
    BandPlan plan_;
    std::vector<CaptureArea> planAreas_;
    bool planValid_ = false;
    std::vector<StripImage> images_;
    std::vector<bool> copied_;
};

// The result of the last colour call: three int32 (r, g, b) per area, owned by the
// library until the next colour call or `reset`.
class AreaColorResult {
public:
    std::int32_t* data() const { return values_.get(); }
    std::size_t areaCount() const { return areaCount_; }
    bool empty() const { return values_ == nullptr; }
    // The captor whose capture the colours are of.
    const ScreenCaptor* producer() const { return producer_; }
    void replace(std::unique_ptr<std::int32_t[]> values, std::size_t areaCount, const ScreenCaptor* producer = nullptr) {
        values_ = std::move(values);
        areaCount_ = areaCount;
        producer_ = producer;
    }
    void reset() { replace(nullptr, 0); }

private:
    std::unique_ptr<std::int32_t[]> values_;
    std::size_t areaCount_ = 0;
    const ScreenCaptor* producer_ = nullptr;
};

// One colour call: captures through `captor`, colours each whole group of four values
// of `areas` (x0, y0, x1, y1 in grid pixels) and stores the colours in `result`.
//
// Areas are clipped to the grid first; one that does not touch it is black. When the
// captor finds nothing under the areas changed since the call that made the previous
// result, that result is returned as it is, without colouring anything. A call
// that fails writes "Captured image failed" and its reason to standard error and
// returns the previous result when that has exactly as many areas as asked for,
// otherwise null: a caller never reads a result of another length.
std::int32_t* colorCall(ScreenCaptor& captor, AreaColorResult& result, float scale, const std::int32_t* areas,
                        std::int32_t n);

// Colours the areas of a grid into an array of 3 int32 per area, as the grid's rows
// become final: each area once all its rows are. An area's colour depends on nothing
// but the grid and the area, so the order makes no difference; and layouts share
// areas (on a 16:9 screen the full grid and the 16:9 layout are the same), so each
// distinct area is coloured once.
class AreaColoring {
public:
    // `grid` has its final size already; it and `selector` must outlive the object.
    AreaColoring(const PixelGrid& grid, const std::vector<CaptureArea>& areas, AreaColorSelector& selector);
    // Grid rows 0 to rows - 1 are final.
    void rowsReady(int rows);
    // All rows are final: the colours of all areas (never null).
    std::unique_ptr<std::int32_t[]> finish();

private:
    const PixelGrid& grid_;
    AreaColorSelector& selector_;
    std::vector<CaptureArea> clipped_;
    // Per area, the area it repeats, or itself.
    std::vector<std::size_t> firstOf_;
    // The distinct areas, by their bottom edge.
    std::vector<std::size_t> order_;
    std::size_t next_ = 0;
    std::unique_ptr<std::int32_t[]> values_;
};

// Colours `areas` on `grid` into a new array of 3 int32 per area (never null).
std::unique_ptr<std::int32_t[]> colorAreas(const PixelGrid& grid, const std::vector<CaptureArea>& areas,
                                           AreaColorSelector& selector);
std::unique_ptr<std::int32_t[]> colorAreas(const PixelGrid& grid, const std::vector<CaptureArea>& areas);

}  // namespace pixgrab
