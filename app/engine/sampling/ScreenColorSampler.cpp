/*
 * Turns the posted screen areas into one list of colours per tick. A tick first reads the screen
 * size and scales the areas anew if it changed, then has the library colour either the whole list
 * or just the layouts in use. The last colours are kept between ticks, because a partial capture
 * overwrites only its own layouts in them. Errors during the library calls are reported and come
 * out as a short or empty list rather than an exception.
 */
#include "engine/sampling/ScreenColorSampler.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/sampling/CaptureLayouts.h"
#include "model/DebugPrint.h"
#include "model/ErrorLog.h"

namespace luxa::engine {

namespace {

// One bit per layout: four layouts give (1 << 4) - 1 = 15.
constexpr unsigned kAllLayoutBits = (1u << kLayoutCount) - 1;

}  // namespace

ScreenColorSampler::ScreenColorSampler(CaptureLibraryBinding& binding, ScreenThemeColorOutPut& output)
    : binding_(binding), output_(output), layoutBits_(kAllLayoutBits) {}

void ScreenColorSampler::setLayoutsInUse(unsigned layoutBits) { layoutBits_ = layoutBits & kAllLayoutBits; }

void ScreenColorSampler::onAreaList(const std::vector<int>& screenAreas) {
    // Integer division drops an incomplete area at the end: 10 values keep 10 / 4 * 4 = 8.
    screenAreas_.assign(screenAreas.begin(), screenAreas.begin() + static_cast<std::ptrdiff_t>(screenAreas.size() / 4 * 4));
    rescaleAreas();
}

void ScreenColorSampler::rescaleAreas() {
    const double rate = output_.scaleRate();
    const ShrunkSize image = shrunkImageSize(output_.width(), output_.height(), rate);
    areas_.clear();
    areas_.reserve(screenAreas_.size());
    for (std::size_t i = 0; i + 3 < screenAreas_.size(); i += 4) {
        // The clamps matter when the list was posted for another screen size. An x of 3840 kept
        // after a change to 1920 x 1080 scales at 0.1 to 384 and is cut to the image width, 192.
        const int x0 = std::clamp(scaleAreaValue(screenAreas_[i], rate), 0, image.width);
        const int y0 = std::clamp(scaleAreaValue(screenAreas_[i + 1], rate), 0, image.height);
        // The lower bound is x0, not 0, so an area is at worst empty and never inverted.
        const int x1 = std::clamp(scaleAreaValue(screenAreas_[i + 2], rate), x0, image.width);
        const int y1 = std::clamp(scaleAreaValue(screenAreas_[i + 3], rate), y0, image.height);
        areas_.insert(areas_.end(), {x0, y0, x1, y1});
    }
    scaledFor_ = output_.params();
    scaledForSize_ = output_.size();
}

void ScreenColorSampler::followScreenSize() {
    output_.initScreenWH();
    // The parameters alone would miss some changes: 1280 x 720 and 1920 x 1080 both use rate 0.1
    // and 100 ms, but their shrunk images differ.
    if (!(output_.params() == scaledFor_) || !(output_.size() == scaledForSize_)) rescaleAreas();
}

std::vector<model::RgbColor> ScreenColorSampler::captureTick() {
    followScreenSize();
    // Only a list of exactly 512 ints can be cut into layouts by position; one of another length
    // is captured whole, whatever the bits say.
    if (layoutBits_ != kAllLayoutBits && areas_.size() == static_cast<std::size_t>(kAllLayoutsIntCount)) {
        return captureLayoutsInUse();
    }
    lastColors_ = captureAreaColors(areas_);
    return lastColors_;
}

// Packs the areas of the chosen layouts together for a single library call, then spreads the
// colours back to their places. With bits 0 and 2 set, 256 ints go out and 64 colours return;
// colours 32 to 63 land at 64 to 95. With no bit set the library colours nothing and the last
// colours are returned.
std::vector<model::RgbColor> ScreenColorSampler::captureLayoutsInUse() {
    areasInUse_.clear();
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        if ((layoutBits_ & (1u << layout)) == 0) continue;
        const auto first = areas_.begin() + static_cast<std::ptrdiff_t>(layout) * kIntsPerLayout;
        areasInUse_.insert(areasInUse_.end(), first, first + kIntsPerLayout);
    }
    std::vector<model::RgbColor> captured;
    if (!areasInUse_.empty()) captured = captureAreaColors(areasInUse_);
    if (captured.size() != areasInUse_.size() / 4) {
        // A failed capture is passed on as it came, as with every layout in use.
        lastColors_ = std::move(captured);
        return lastColors_;
    }
    // After a failed capture the kept list may be short or empty; it must hold all 128 entries
    // before the copies below write into it.
    lastColors_.resize(static_cast<std::size_t>(kLayoutCount * kAreasPerLayout));
    std::size_t next = 0;
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        if ((layoutBits_ & (1u << layout)) == 0) continue;
        std::copy_n(captured.begin() + static_cast<std::ptrdiff_t>(next), kAreasPerLayout,
                    lastColors_.begin() + static_cast<std::ptrdiff_t>(layout) * kAreasPerLayout);
        next += kAreasPerLayout;
    }
    return lastColors_;
}

std::vector<model::RgbColor> ScreenColorSampler::captureAreaColors(const std::vector<std::int32_t>& areas) {
    std::vector<model::RgbColor> colors;
    std::int32_t* buffer = nullptr;
    try {
        CaptureLibrary& lib = binding_.library();
        // The flag is set before the probe, so a probe that throws costs one capture and is not
        // tried again.
        if (!probed_) {
            probed_ = true;
            binding_.probeDxgi();
        }
        if (areas.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw std::length_error("too many capture areas");
        }
        const auto n = static_cast<std::int32_t>(areas.size());
        buffer = lib.mallocInt32Array(n);
        if (buffer == nullptr) throw std::runtime_error("the capture library gave no buffer");
        std::copy(areas.begin(), areas.end(), buffer);

        // The same narrowing to float as in shrunkImageSize, which gave the bounds the areas were
        // clamped to. A square screen takes the CPU path, as the test below is strict.
        const float scale = static_cast<float>(output_.scaleRate());
        // Desktop duplication only serves landscape screens; others take the CPU path.
        const std::int32_t* result = output_.height() < output_.width()
                                         ? lib.getThemColorToScaleRate(scale, buffer, n)
                                         : lib.getThemColorToScaleRateCpu(scale, buffer, n);
        // A null result is not reported as an error; it just leaves the list empty.
        if (result != nullptr) {
            // The library holds exactly three values per whole area.
            const std::int32_t count = n / 4 * 3;
            colors.reserve(static_cast<std::size_t>(count / 3));
            for (std::int32_t i = 0; i + 2 < count; i += 3) colors.push_back({result[i], result[i + 1], result[i + 2]});
        }
        lib.freeInt32(buffer);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (buffer != nullptr) {
            try {
                binding_.library().freeInt32(buffer);
            } catch (...) {
                model::reportError(std::current_exception(), "freeing the capture buffer");
            }
        }
        model::reportError(error, "screen capture");
    }
    return colors;
}

void ScreenColorSampler::releaseCapture() {
    try {
        binding_.releaseCapture();
    } catch (...) {
        model::reportError(std::current_exception(), "releasing the screen capture");
    }
}

}  // namespace luxa::engine
