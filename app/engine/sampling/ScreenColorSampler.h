#pragma once
// The screen worker's capture step, without the thread around it.
//
// The main thread posts the areas of all four layouts in screen pixels. The
// sampler keeps that list as it came and derives the areas it hands the library:
// each value times the thread's scale rate (integer part), clamped to the shrunk
// image, so no area ever lies outside it. Each tick first asks the library for the
// screen size: after a change of resolution the areas are scaled again from the
// list as posted and the capture period follows the new size.

#include <cstdint>
#include <vector>

#include "engine/sampling/ScreenThemeColorOutPut.h"
#include "model/RgbColor.h"

namespace luxa::engine {

class ScreenColorSampler {
public:
    // `output` must be over `binding`; both belong to the worker thread.
    ScreenColorSampler(CaptureLibraryBinding& binding, ScreenThemeColorOutPut& output);

    // A new list of areas in screen pixels (four ints per area; a remainder of one
    // to three values is dropped). It replaces the previous list.
    void onAreaList(const std::vector<int>& screenAreas);

    // The layouts some product reads (bit k for layout k of the four); all by
    // default. A list of the four layouts then has only these coloured: the
    // colours of the others stay as the last capture of them left them (black
    // before the first), so the list keeps one colour per area.
    void setLayoutsInUse(unsigned layoutBits);
    unsigned layoutsInUse() const { return layoutBits_; }

    // One capture: follows the screen size, colours every area (of the layouts in
    // use, for a list of the four layouts), keeps and returns the colours (one per
    // area, in area order). Errors (library missing, export missing, no memory)
    // give the colours read so far, usually none.
    std::vector<model::RgbColor> captureTick();

    // The colours of one capture of `areas` (pixels of the shrunk image).
    std::vector<model::RgbColor> captureAreaColors(const std::vector<std::int32_t>& areas);

    // On a kill: frees the library's capture state.
    void releaseCapture();

    const std::vector<int>& screenAreas() const { return screenAreas_; }
    const std::vector<std::int32_t>& areas() const { return areas_; }
    const std::vector<model::RgbColor>& lastColors() const { return lastColors_; }
    // The capture period for the screen as last read.
    int delayMilliseconds() const { return output_.delayMilliseconds(); }

private:
    void rescaleAreas();
    void followScreenSize();
    // captureTick for a list of the four layouts with only some in use.
    std::vector<model::RgbColor> captureLayoutsInUse();

    CaptureLibraryBinding& binding_;
    ScreenThemeColorOutPut& output_;
    std::vector<int> screenAreas_;
    std::vector<std::int32_t> areas_;
    std::vector<model::RgbColor> lastColors_;
    unsigned layoutBits_;
    std::vector<std::int32_t> areasInUse_;  // kept for the next capture
    CaptureParams scaledFor_;
    ScreenSize scaledForSize_;
    bool probed_ = false;
};

}  // namespace luxa::engine
