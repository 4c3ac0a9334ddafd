#pragma once
// The CPU capture path on Windows: the primary screen copied with GDI into a 24-bit
// device-independent bitmap (blue, green, red; bottom row first; rows padded to 4
// bytes).

#include <cstdint>
#include <vector>

#include "../ScreenCaptor.h"

namespace pixgrab {

class GdiCaptor final : public ScreenCaptor {
protected:
    bool grab(float scale, GrabbedFrame& frame, std::string& error) override;

private:
    std::vector<std::uint8_t> buffer_;
};

}  // namespace pixgrab
