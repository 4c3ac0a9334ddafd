#pragma once
// What each platform supplies to the exports: the screen size, the CPU captor and
// the GPU (desktop duplication) captor with its probe.

#include <cstdint>
#include <memory>

#include "ScreenCaptor.h"

namespace pixgrab {

// The GPU path: a captor that also knows whether it is up.
class GpuCaptor : public ScreenCaptor {
public:
    // Brings the captor up: 1 when this call did, 0 when it was up already or failed.
    virtual std::int32_t initialize() = 0;
};

// Width and height of the primary screen in pixels; 0 (with a line on standard
// error) when there is no screen to ask.
std::int32_t screenWidth();
std::int32_t screenHeight();

std::unique_ptr<ScreenCaptor> makeCpuCaptor();
std::unique_ptr<GpuCaptor> makeGpuCaptor();

// Whether the GPU path can be used on this machine.
bool probeGpu();

}  // namespace pixgrab
