// Windows: GDI for the CPU path, DXGI desktop duplication for the GPU path.

#include <windows.h>

#include "../Platform.h"
#include "DxgiCaptor.h"
#include "GdiCaptor.h"

namespace pixgrab {

std::int32_t screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
std::int32_t screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

std::unique_ptr<ScreenCaptor> makeCpuCaptor() { return std::make_unique<GdiCaptor>(); }
std::unique_ptr<GpuCaptor> makeGpuCaptor() { return std::make_unique<DxgiCaptor>(); }

bool probeGpu() { return DxgiCaptor::probe(); }

}  // namespace pixgrab
