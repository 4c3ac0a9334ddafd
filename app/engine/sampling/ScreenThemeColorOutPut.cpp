/*
 * Opens the capture library for one thread and derives the capture parameters from the screen size
 * it reports. The binding opens the library at the first call that needs it and throws on failure;
 * the output object above it catches failed size reads and carries on with the last good values.
 * Both per-thread instances are built on first use.
 */
#include "engine/sampling/ScreenThemeColorOutPut.h"

#include <stdexcept>
#include <string>

#include "engine/sampling/CaptureLayouts.h"
#include "model/DebugPrint.h"
#include "model/ErrorLog.h"

namespace luxa::engine {

CaptureLibraryBinding::CaptureLibraryBinding(Opener opener) : opener_(std::move(opener)) {
    if (!opener_) opener_ = [] { return std::make_unique<PixgrabLibrary>(); };
}

CaptureLibraryBinding& CaptureLibraryBinding::forThisThread() {
    thread_local CaptureLibraryBinding binding;
    return binding;
}

CaptureLibrary& CaptureLibraryBinding::library() {
    if (!library_) {
        // A failed opening leaves the pointer empty, so the next call tries again.
        library_ = opener_();
        if (!library_) throw std::runtime_error("the capture library could not be opened");
    }
    return *library_;
}

ScreenSize CaptureLibraryBinding::readScreenSize() {
    CaptureLibrary& lib = library();
    const int width = lib.getScreenImgW();
    const int height = lib.getScreenImgH();
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("the capture library reports a screen of " + std::to_string(width) + " x " +
                                 std::to_string(height));
    }
    // Stored only after the check, so a bad reading leaves the last good size in place.
    width_ = width;
    height_ = height;
    return {width, height};
}

void CaptureLibraryBinding::probeDxgi() { library().isDxgiSupported(); }

void CaptureLibraryBinding::releaseCapture() {
    if (library_) library_->releaseImg();
}

ScreenThemeColorOutPut::ScreenThemeColorOutPut(CaptureLibraryBinding& binding) : binding_(binding) {
    initScreenWH();
}

ScreenThemeColorOutPut& ScreenThemeColorOutPut::forThisThread() {
    // The binding is built first, as the argument, and so is destroyed after the output that
    // refers to it.
    thread_local ScreenThemeColorOutPut output(CaptureLibraryBinding::forThisThread());
    return output;
}

bool ScreenThemeColorOutPut::initScreenWH() {
    try {
        // Throws before anything is assigned, so size and parameters stay a matching pair.
        size_ = binding_.readScreenSize();
        params_ = computeCaptureParams(size_.width, size_.height);
        return true;
    } catch (...) {
        model::reportError(std::current_exception(), "screen size unknown, keeping " + std::to_string(size_.width) +
                                                         " x " + std::to_string(size_.height));
        return false;
    }
}

std::vector<int> ScreenThemeColorOutPut::buildAllCaptureAreas() {
    // If this read fails, the areas are built for the size already held.
    initScreenWH();
    return engine::buildAllCaptureAreas(size_.width, size_.height, params_.scaleRate);
}

}  // namespace luxa::engine
