/*
 * Turns raw lamp colours into the colours to show, and a request into the bytes of a light-bar
 * frame. putLatest keeps one request per device id, and latestProcessed runs a copy of it through
 * cut-off, smoothing and curve. The smoothing history outlives each call, so the result depends on
 * the ticks before it. lightBarFrame stands apart from that state: it applies gains, mirrors and
 * assembles the sides of the request it is given.
 */
#include "ReferenceColourChain.h"

#include <cmath>

#include "device/colour/ColorLists.h"
#include "device/colour/FrameContents.h"

namespace luxa::device::reference {
namespace {

using model::RgbColor;

template <class Fn>
void forEachSideColor(ColorSendRequest& request, Fn&& fn) {
    if (!request.sides) return;
    for (const Side side : kFlatSideOrder) {
        for (RgbColor& color : sideList(*request.sides, side)) fn(color);
    }
}

double curve(double value) {
    if (value >= 0.1) {
        const double x = (value - 0.1) / 0.9;
        return x * x * 0.9 + 0.1;
    }
    // The negated test also catches NaN, which would otherwise pass through pow.
    if (!(value > 0.0)) return 0.0;
    return std::pow(value / 0.1, 0.8) * 0.1;
}

int gainedChannel(int channel, double gain) {
    const double x = static_cast<double>(channel) * gain;
    if (!(x > 0.0)) return 0;
    if (x >= 255.0) return 255;
    return static_cast<int>(std::lround(x));
}

}  // namespace

void darkCutoff(RgbColor& color) {
    const model::Hsv hsv = RgbColor::toHsv(color);
    if (hsv.value < 0.065) {
        color = RgbColor{};
        return;
    }
    // Hue is circular, so the red band is two ranges joined at 0. A hue of exactly 0 skips the HSV
    // round trip.
    if ((hsv.hue >= 345.0 || hsv.hue <= 10.0) && hsv.hue != 0.0) color = RgbColor::fromHsv(0.0, hsv.saturation, hsv.value);
}

void brightnessCurve(RgbColor& color) {
    const model::Hsv hsv = RgbColor::toHsv(color);
    color = RgbColor::fromHsv(hsv.hue, hsv.saturation, curve(hsv.value));
}

void gainsAndSaturation(RgbColor& color, const ColorSendRequest& request, double redGain, double greenGain,
                        double blueGain) {
    // Read before the gains, since setBrightness needs the value from before they changed the
    // channels.
    const double incomingValue = hsvValue(color);
    setRgb(color, gainedChannel(color.r, redGain), gainedChannel(color.g, greenGain), gainedChannel(color.b, blueGain));
    if (request.saturationBoost) {
        const SaturationValue sv = hsvSaturationValue(color);
        if (sv.saturation >= 0.0 && sv.saturation < 1.0 && sv.value > 0.065) {
            // An exponent below 1 lifts pale colours most: 0.5 becomes about 0.78, while 0 stays
            // 0.
            setSaturation(color, std::pow(sv.saturation, 0.35));
        }
    }
    color.setBrightness(incomingValue);
}

void ColourChain::putLatest(const ColorSendRequest& request) {
    if (request.sides) latest_.insert_or_assign(request.sides->bindProductId, request);
}

std::optional<ColorSendRequest> ColourChain::latestProcessed(const std::string& deviceId) {
    const auto it = latest_.find(deviceId);
    if (it == latest_.end()) return std::nullopt;
    ColorSendRequest request = it->second.copy();
    // Returning here also leaves the history untouched, so later smoothing continues from the
    // colours before this request.
    if (request.mustSend) return request;
    forEachSideColor(request, darkCutoff);
    smooth(request);
    forEachSideColor(request, brightnessCurve);
    return request;
}

void ColourChain::smooth(ColorSendRequest& request) {
    if (!request.sides) return;
    model::SideColorSet& sides = *request.sides;
    const auto it = history_.find(sides.bindProductId);
    if (it != history_.end()) {
        for (const Side side : kFlatSideOrder) {
            const ColorList& previous = sideList(it->second, side);
            ColorList& current = sideList(sides, side);
            for (std::size_t i = 0; i < current.size(); ++i) {
                const RgbColor& before = i < previous.size() ? previous[i] : model::defaultBlue();
                current[i] = model::blendColors(before, current[i], request.smoothing);
            }
        }
    }
    // Saved before the curve runs; otherwise each tick would blend from an already curved colour.
    // A device's first request is saved unblended.
    history_.insert_or_assign(sides.bindProductId, sides);
}

std::optional<Bytes> lightBarFrame(const model::LightBarModel& bar, const ColorSendRequest& request) {
    if (!request.sides) return std::nullopt;
    model::SideColorSet sides = *request.sides;
    if (request.applyGains) {
        for (const Side side : kFlatSideOrder) {
            for (RgbColor& color : sideList(sides, side)) {
                gainsAndSaturation(color, request, bar.redGain, bar.greenGain, bar.blueGain);
            }
        }
    }
    mirrorSides(sides, bar);
    std::vector<WireColor> wire;
    for (const RgbColor& c : assembleLightBarSides(sides, bar)) wire.push_back(WireColor{c.r, c.g, c.b});
    return buildLightBarColorFrame(wire);
}

}  // namespace luxa::device::reference
