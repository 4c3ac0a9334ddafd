#include "model/RgbColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Random.h"

namespace luxa::model {
namespace {

// Rounds half away from zero into 0..255; NaN gives 0. (floor plus a half test is
// lround for non-negative values, without the library call: this runs for every
// lamp on every sender tick.)
int toChannel(double component) {
    if (!(component > 0.0)) return 0;  // also catches NaN
    const double scaled = component * 255.0;
    if (scaled >= 255.0) return 255;
    const double whole = std::floor(scaled);
    return static_cast<int>(whole) + (scaled - whole >= 0.5 ? 1 : 0);
}

double clampUnit(double x) {
    if (std::isnan(x)) return 0.0;
    return std::clamp(x, 0.0, 1.0);
}

int saturatingTrunc(double x) {
    if (std::isnan(x)) return 0;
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

    const double chroma = s * v;
    // fmod(h / 60, 2) for h / 60 in 0..6; each subtraction is exact.
    const double sector = h / 60.0;
    const double wrapped = sector < 2.0 ? sector : sector < 4.0 ? sector - 2.0 : sector < 6.0 ? sector - 4.0 : 0.0;
    const double secondary = chroma * (1.0 - std::fabs(wrapped - 1.0));
    const double match = v - chroma;

    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    if (h < 60.0) {
        red = chroma;
        green = secondary;
    } else if (h < 120.0) {
        red = secondary;
        green = chroma;
    } else if (h < 180.0) {
        green = chroma;
        blue = secondary;
    } else if (h < 240.0) {
        green = secondary;
        blue = chroma;
    } else if (h < 300.0) {
        red = secondary;
        blue = chroma;
    } else {
        red = chroma;
        blue = secondary;
    }
    return RgbColor{toChannel(red + match), toChannel(green + match), toChannel(blue + match)};
}

Hsv RgbColor::toHsv(const RgbColor& color) {
    const int ri = color.r & 0xFF;
    const int gi = color.g & 0xFF;
    const int bi = color.b & 0xFF;
    const double red = static_cast<double>(ri) / 255.0;
    const double green = static_cast<double>(gi) / 255.0;
    const double blue = static_cast<double>(bi) / 255.0;
    const int maxi = std::max({ri, gi, bi});
    const double maxc = static_cast<double>(maxi) / 255.0;
    const double minc = static_cast<double>(std::min({ri, gi, bi})) / 255.0;
    const double delta = maxc - minc;

    double hue = 0.0;
    if (maxi > 0 && delta > 0.0) {
        if (maxi == ri) {
            // (green - blue) / delta lies in -1..1, where fmod(x, 6) is x itself.
            hue = 60.0 * ((green - blue) / delta);
            if (hue < 0.0) hue += 360.0;
        } else if (maxi == gi) {
            hue = 60.0 * ((blue - red) / delta + 2.0);
        } else {
            hue = 60.0 * ((red - green) / delta + 4.0);
        }
    }
    const double saturation = maxc == 0.0 ? 0.0 : delta / maxc;
    return Hsv{hue, saturation, maxc};
}

RgbColor& RgbColor::setBrightness(double x) {
    const double value = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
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
    return 0xFF000000u | (static_cast<std::uint32_t>(r & 0xFF) << 16) |
           (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
}

const RgbColor& defaultBlue() {
    static const RgbColor blue = RgbColor::fromHsv(240.0, 1.0, 1.0);
    return blue;
}

RgbColor blendColors(const RgbColor& a, const RgbColor& b, double x) {
    auto mix = [x](int from, int to) {
        return saturatingTrunc(static_cast<double>(to) * (1.0 - x) + static_cast<double>(from) * x);
    };
    return RgbColor{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

std::vector<RgbColor> copyColorList(const std::vector<RgbColor>& colors) {
    return colors;
}

}  // namespace luxa::model
