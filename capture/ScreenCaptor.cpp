/*
 * Turns a backend's screen image, or strips of it, into a pixel grid and the grid into one colour
 * per area. `colorCall` drives it: `captureAreas` plans the strips and has the backend copy them,
 * each arriving strip is shrunk into the grid, and `AreaColoring` colours the areas whose rows are
 * then final. Captors that do not copy strips go through `captureGrid`, and colouring starts once
 * the grid is complete. The plan and the scratch grid persist between calls, which is what lets an
 * unchanged screen return the previous result.
 */
#include "ScreenCaptor.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <unordered_map>

namespace pixgrab {

bool ScreenCaptor::captureGrid(float scale, PixelGrid& grid, std::string& error) {
    // Written as a negated range so that NaN, which fails both comparisons, is turned down as
    // well.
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
    // A frame the backend has shrunk must not be shrunk again, so it is taken over at the size it
    // has.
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

// Asks for scale 1, at which even a backend that shrinks by itself has nothing to shrink, so
// `scaled` needs no look here.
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

// `captureAreas` gets here only if a backend claims to copy strips without overriding this; each
// capture of areas then fails with this reason.
bool ScreenCaptor::screenSize(int&, int&, std::string& error) {
    error = "this captor cannot tell the screen size";
    return false;
}

bool ScreenCaptor::grabStrips(const BandPlan&, bool, std::vector<StripImage>&, std::vector<bool>&, PixelLayout&,
                              const StripArrived&, std::string& error) {
    error = "this captor copies the whole screen only";
    return false;
}

CaptureOutcome ScreenCaptor::captureAreas(float scale, const std::vector<CaptureArea>& areas, PixelGrid& grid,
                                          std::string& error, const RowsReady& rowsReady) {
    if (!(scale > 0.0f && scale <= 1.0f)) {
        error = "scale " + std::to_string(scale) + " is not in (0, 1]";
        return CaptureOutcome::Failed;
    }
    // On this path `rowsReady` is never called and the outcome is never Unchanged, so the caller
    // must colour after the return.
    if (!copiesStrips()) return captureGrid(scale, grid, error) ? CaptureOutcome::Copied : CaptureOutcome::Failed;

    // Whatever fails below, the next capture starts afresh.
    const bool known = planValid_;
    planValid_ = false;
    int width = 0;
    int height = 0;
    if (!screenSize(width, height, error)) return CaptureOutcome::Failed;
    // Connecting can show that strips cannot be copied (no shared memory).
    if (!copiesStrips()) return captureGrid(scale, grid, error) ? CaptureOutcome::Copied : CaptureOutcome::Failed;
    const std::optional<GridSize> size = scaledSize(width, height, scale);
    if (!size) {
        error = "scale " + std::to_string(scale) + " leaves no pixel of a " + std::to_string(width) + " x " +
                std::to_string(height) + " screen";
        return CaptureOutcome::Failed;
    }
    // Anything that makes old grid pixels or the old plan unfit forces a full copy. The area lists
    // are compared in order, so the same areas in another order also count as new. The grid's size
    // is checked because other captures may have resized it since.
    const bool fresh = !known || plan_.screenWidth != width || plan_.screenHeight != height || plan_.scale != scale ||
                       grid.width != size->width || grid.height != size->height || planAreas_ != areas;
    if (fresh) {
        plan_ = planBands(areas, width, height, scale, *size);
        planAreas_ = areas;
        grid.resize(size->width, size->height);
    }
    PixelLayout layout;
    // Cleared for each capture, so a mark in `copied_` tells of this capture alone.
    images_.assign(plan_.strips.size(), StripImage{});
    copied_.assign(plan_.strips.size(), false);
    // Runs inside `grabStrips`, while other strips may still be missing. It reads `images_` and
    // `layout` by reference, so the backend must fill in both before it reports a strip.
    const StripArrived arrived = [&](std::size_t strip) {
        if (strip >= images_.size()) return;
        shrinkStrip(plan_, strip, images_[strip], layout, grid);
        // Strips come in top to bottom, and the rows between copied strips did not
        // change: every row down to this strip's last is final.
        const std::size_t end = plan_.stripSpans[strip + 1];
        // Rows count from 1 here: a strip whose last span is in grid row 4 reports 5 final rows.
        if (rowsReady && end > plan_.stripSpans[strip]) rowsReady(plan_.spans[end - 1].y + 1);
    };
    // Some strips may already be in the grid when this fails. `planValid_` is still false then, so
    // the next capture copies them all again.
    if (!grabStrips(plan_, fresh, images_, copied_, layout, arrived, error)) return CaptureOutcome::Failed;
    planValid_ = true;
    const bool anyCopied = std::find(copied_.begin(), copied_.end(), true) != copied_.end();
    // A fresh plan counts as Copied even if no strip was copied, for instance when the areas cover
    // nothing, because an earlier result may belong to another list.
    return fresh || anyCopied ? CaptureOutcome::Copied : CaptureOutcome::Unchanged;
}

std::unique_ptr<std::int32_t[]> colorAreas(const PixelGrid& grid, const std::vector<CaptureArea>& areas) {
    AreaColorSelector selector;
    return colorAreas(grid, areas, selector);
}

// The grid is complete already, so `finish` colours everything in one go.
std::unique_ptr<std::int32_t[]> colorAreas(const PixelGrid& grid, const std::vector<CaptureArea>& areas,
                                           AreaColorSelector& selector) {
    return AreaColoring(grid, areas, selector).finish();
}

AreaColoring::AreaColoring(const PixelGrid& grid, const std::vector<CaptureArea>& areas, AreaColorSelector& selector)
    : grid_(grid), selector_(selector) {
    // Room for one value even without areas, so that a successful call never
    // returns null.
    values_ = std::make_unique<std::int32_t[]>(std::max<std::size_t>(areas.size() * 3, 1));
    clipped_.reserve(areas.size());
    firstOf_.reserve(areas.size());
    std::unordered_map<std::uint64_t, std::size_t> first;
    first.reserve(areas.size());
    // Clipped corners lie in 0..65535 for any grid of a real screen; larger grids
    // are simply not looked up.
    const bool keyed = grid.width < 65536 && grid.height < 65536;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Repeats are looked for after clipping, so areas that differ only outside the grid count
        // as the same.
        const CaptureArea area = clipToGrid(areas[i], grid.width, grid.height);
        clipped_.push_back(area);
        // Four 16-bit fields side by side: corners 1, 2, 3, 4 give 0x0001000200030004. A corner
        // above 65535 would spill into its neighbour, hence `keyed`.
        const std::uint64_t key = (static_cast<std::uint64_t>(area.x0) << 48) |
                                  (static_cast<std::uint64_t>(area.y0) << 32) |
                                  (static_cast<std::uint64_t>(area.x1) << 16) | static_cast<std::uint64_t>(area.y1);
        // `try_emplace` keeps the index stored first, so areas A, B, A give 0, 1, 0, and only 0
        // and 1 are put in `order_`.
        const std::size_t repeats = keyed ? first.try_emplace(key, i).first->second : i;
        firstOf_.push_back(repeats);
        if (repeats == i) order_.push_back(i);
    }
    // `rowsReady` stops at the first area that is not complete, which is right only while bottom
    // edges ascend.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::size_t a, std::size_t b) { return clipped_[a].y1 < clipped_[b].y1; });
}

// `next_` carries on from the previous call, so no area is coloured twice and a call with fewer
// rows does nothing.
void AreaColoring::rowsReady(int rows) {
    const int centreX = grid_.width / 2;
    const int centreY = grid_.height / 2;
    // `y1` is exclusive: an area ending at 5 uses rows 0 to 4 and is ready once 5 rows are final.
    for (; next_ < order_.size() && clipped_[order_[next_]].y1 <= rows; ++next_) {
        const std::size_t i = order_[next_];
        const Rgb color = selector_.computeAreaColor(grid_, clipped_[i], centreX, centreY);
        values_[3 * i] = color.r;
        values_[3 * i + 1] = color.g;
        values_[3 * i + 2] = color.b;
    }
}

// Call it once, at the end: it hands `values_` away, leaving the object without an array.
std::unique_ptr<std::int32_t[]> AreaColoring::finish() {
    rowsReady(std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < firstOf_.size(); ++i) {
        // The area copied from is the first of its kind, so it was coloured above and its values
        // are in place.
        if (firstOf_[i] != i) std::copy_n(&values_[3 * firstOf_[i]], 3, &values_[3 * i]);
    }
    return std::move(values_);
}

namespace {

std::int32_t* failed(const AreaColorResult& result, std::size_t areaCount, const std::string& reason) {
    std::fputs("Captured image failed\n", stderr);
    std::fprintf(stderr, "pixgrab: %s\n", reason.c_str());
    // The result itself is left untouched. With no areas asked for and none stored, this can still
    // be null.
    return result.areaCount() == areaCount ? result.data() : nullptr;
}

}  // namespace

std::int32_t* colorCall(ScreenCaptor& captor, AreaColorResult& result, float scale, const std::int32_t* areas,
                        std::int32_t n) {
    // Whole groups only: n = 10 makes two areas. A negative n makes 0 here and is turned down
    // below.
    const std::size_t areaCount = n > 0 ? static_cast<std::size_t>(n) / 4 : 0;
    try {
        if (n < 0) return failed(result, areaCount, "negative area value count " + std::to_string(n));
        if (areas == nullptr && areaCount > 0) return failed(result, areaCount, "no area list");
        PixelGrid& grid = captor.scratchGrid();
        const std::vector<CaptureArea> list = readCaptureAreas(areas, n);
        std::string error;
        // Areas are coloured as their rows come in, while the rest is still copied.
        std::optional<AreaColoring> coloring;
        const ScreenCaptor::RowsReady rowsReady = [&](int rows) {
            // Built on the first report, not earlier, because the constructor clips to the grid's
            // size and `captureAreas` may still resize the grid.
            if (!coloring) coloring.emplace(grid, list, captor.scratchSelector());
            coloring->rowsReady(rows);
        };
        const CaptureOutcome outcome = captor.captureAreas(scale, list, grid, error, rowsReady);
        if (outcome == CaptureOutcome::Failed) return failed(result, areaCount, error);
        // Unchanged speaks only for this captor's own last capture. The result may since have been
        // reset or replaced through another captor, so its producer and length are checked before
        // it is reused.
        if (outcome == CaptureOutcome::Unchanged && !result.empty() && result.producer() == &captor &&
            result.areaCount() == areaCount) {
            return result.data();
        }
        // No strip was reported, as after a whole-screen grab or an Unchanged outcome whose result
        // could not be reused. The grid holds the covered pixels in both cases.
        if (!coloring) coloring.emplace(grid, list, captor.scratchSelector());
        // `finish` runs before the old array is freed, so if it throws, the previous result is
        // still there for `failed`. Afterwards pointers returned by earlier calls are no longer
        // valid.
        result.replace(coloring->finish(), areaCount, &captor);
        return result.data();
    } catch (const std::exception& e) {
        return failed(result, areaCount, e.what());
    }
}

}  // namespace pixgrab
