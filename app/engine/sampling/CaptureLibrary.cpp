/*
 * Forwards each call of the capture interface to the library export of the same name, cast to a
 * function pointer type written out here by hand, so a change of an export's signature must be
 * repeated here because the compiler cannot compare the two.
 */
#include "engine/sampling/CaptureLibrary.h"

namespace luxa::engine {
namespace {
using ColorFn = std::int32_t* (*)(float, std::int32_t*, std::int32_t);
}

PixgrabLibrary::PixgrabLibrary() : library_(NativeLibrary::open("pixgrab")) {}

std::int32_t PixgrabLibrary::getScreenImgW() { return library_.function<std::int32_t (*)()>("getScreenImgW")(); }

std::int32_t PixgrabLibrary::getScreenImgH() { return library_.function<std::int32_t (*)()>("getScreenImgH")(); }

bool PixgrabLibrary::isDxgiSupported() { return library_.function<bool (*)()>("isDxgiSupported")(); }

std::int32_t* PixgrabLibrary::mallocInt32Array(std::int32_t n) {
    return library_.function<std::int32_t* (*)(std::int32_t)>("mallocInt32Array")(n);
}

// Takes only pointers from mallocInt32Array; the arrays the colour calls return stay the library's
// and don't go through here.
void PixgrabLibrary::freeInt32(std::int32_t* p) { library_.function<void (*)(std::int32_t*)>("freeInt32")(p); }

std::int32_t* PixgrabLibrary::getThemColorToScaleRate(float scale, std::int32_t* areas, std::int32_t n) {
    return library_.function<ColorFn>("getThemColorToScaleRate")(scale, areas, n);
}

std::int32_t* PixgrabLibrary::getThemColorToScaleRateCpu(float scale, std::int32_t* areas, std::int32_t n) {
    return library_.function<ColorFn>("getThemColorToScaleRateCpu")(scale, areas, n);
}

void PixgrabLibrary::releaseImg() { library_.function<void (*)()>("releaseImg")(); }

}  // namespace luxa::engine
