/*
 * Converts colours between RGB channels and HSV, packs them for painting and cross-fades them.
 * Input is brought into range before the hsv helpers receive it. setBrightness and setHue both go
 * through toHsv, replace one component and write the result of fromHsv back over the object.
 */
#include "model/RgbColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/HsvArithmetic.h"
#include "model/Random.h"

namespace luxa::model {
namespace {

double clampUnit(double x) {
    // NaN compares false with both bounds, so std::clamp would hand it on unchanged.
    if (std::isnan(x)) return 0.0;
    return std::clamp(x, 0.0, 1.0);
}

int saturatingTrunc(double x) {
    if (std::isnan(x)) return 0;
    // Casting a double outside the int range is undefined behaviour, so the limits are settled
    // before the cast.
    constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
    if (x <= lo) return std::numeric_limits<int>::min();
    if (x >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(x);  // truncates toward zero
}

}  // namespace

RgbColor RgbColor::random() {
    return RgbColor{randomBelow(255), randomBelow(255), randomBelow(255)};
}

RgbColor RgbColor::fromHsv(double hue, double saturation, double value) {
    const double h = std::isnan(hue) ? 0.0 : std::clamp(hue, 0.0, 360.0);
    const double s = clampUnit(saturation);
    const double v = clampUnit(value);

    return hsv::fromHsvInRange(h, s, v);
}

Hsv RgbColor::toHsv(const RgbColor& color) {
    // The mask means a stored 300 is converted as 44 and a -1 as 255.
    return hsv::toHsvOfBytes(color.r & 0xFF, color.g & 0xFF, color.b & 0xFF,
                             [](int c) { return static_cast<double>(c) / 255.0; });
}

RgbColor& RgbColor::setBrightness(double x) {
    const double value = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
    // Setting 0.5 on (0, 0, 255) keeps hue 240 and saturation 1 and gives (0, 0, 128). Setting 0
    // stores black, so a later call can no longer recover the hue.
    const Hsv hsv = toHsv();
    *this = fromHsv(hsv.hue, hsv.saturation, value);
    return *this;
}

RgbColor& RgbColor::setHue(double x) {
    const double hue = (std::isnan(x) || x < 0.0 || x > 360.0) ? 0.0 : x;
    const Hsv hsv = toHsv();
    *this = fromHsv(hue, hsv.saturation, hsv.value);
    return *this;
}

std::uint32_t RgbColor::toColor() const {
    constexpr std::uint32_t kOpaqueAlpha = 0xFFu << 24;
    return kOpaqueAlpha | (static_cast<std::uint32_t>(r & 0xFF) << 16) |
           (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
}

const RgbColor& defaultBlue() {
    static const RgbColor blue = RgbColor::fromHsv(240.0, 1.0, 1.0);
    return blue;
}

RgbColor blendColors(const RgbColor& a, const RgbColor& b, double x) {
    auto mix = [x](int from, int to) {
        // From 200 to 101 at x 0.5 gives 150.5, stored as 150. x is not clamped: from 200 to 100
        // at x 2 gives 300.
        return saturatingTrunc(static_cast<double>(to) * (1.0 - x) + static_cast<double>(from) * x);
    };
    return RgbColor{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

std::vector<RgbColor> copyColorList(const std::vector<RgbColor>& colors) {
    return colors;
}

}  // namespace luxa::model
