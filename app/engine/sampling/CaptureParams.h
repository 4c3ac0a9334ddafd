#pragma once
// How finely and how often the screen is sampled, from its size.
//
// The capture library shrinks the screen by `scaleRate` before it colours the
// areas, so the image it analyses stays at about 192 x 108 pixels whatever the
// screen. Screens up to 1920 x 1080 are captured every 100 ms at 0.1; larger ones
// at the smaller of 192 / W and 108 / H (kept to three decimals) and more often on
// wider screens: every 192000 / W ms.

namespace luxa::engine {

inline constexpr int kDefaultScreenWidth = 1920;
inline constexpr int kDefaultScreenHeight = 1080;
inline constexpr double kDefaultScaleRate = 0.1;
inline constexpr int kDefaultCaptureDelayMs = 100;

struct CaptureParams {
    double scaleRate = kDefaultScaleRate;
    int delayMilliseconds = kDefaultCaptureDelayMs;

    friend bool operator==(const CaptureParams&, const CaptureParams&) = default;
};

// The parameters for a W x H screen. A size without pixels (0 or negative on a
// side) gives the defaults.
CaptureParams computeCaptureParams(int width, int height);

struct ShrunkSize {
    int width = 0;
    int height = 0;
};

// The size of the image the library works on: each side times the rate, rounded
// half away from zero in single precision, as the library computes it.
ShrunkSize shrunkImageSize(int width, int height, double scaleRate);

}  // namespace luxa::engine
