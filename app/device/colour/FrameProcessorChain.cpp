/*
 * Runs a copy of a device's stored request through dark cut-off, smoothing and the brightness
 * curve, which edit the side colours in place. putLatest files the request under its
 * bindProductId, and processLatestInto copies it out before the stages run, so each run starts
 * from unprocessed colours. Only the smoothing stage carries colours from one run to the next, one
 * set of sides per device id. The cut-off and the curve take integer or table shortcuts for
 * channels in byte range and go through HSV for other values.
 */
#include "model/RgbColor.h"
#include "device/colour/FrameProcessorChain.h"

#include <algorithm>
#include <cmath>

#include "device/colour/ByteHsv.h"

#include "device/colour/ColorLists.h"

namespace luxa::device {
namespace {

template <class Fn>
void forEachSideColor(ColorSendRequest& request, Fn&& fn) {
    if (!request.sides) return;
    for (const Side side : kFlatSideOrder) {
        for (model::RgbColor& color : sideList(*request.sides, side)) fn(color);
    }
}

}  // namespace

void DarkCutoffProcessor::apply(model::RgbColor& color) {
    if (!bytehsv::inByteRange(color)) {
        applyExactly(color);
        return;
    }
    // At a cut-off of 0.065 the first lit byte is 17, as 16 / 255 is about 0.063 and 17 / 255
    // about 0.067; (16, 16, 16) turns black here without a conversion.
    if (bytehsv::maxChannel(color) < kFirstLitByte) {
        color = model::RgbColor{};
        return;
    }
    // Only a colour whose largest channel is red and whose green and blue differ
    // has a hue near red other than 0 (toHsv takes red first among equal largest
    // channels, and green or blue largest give hues from 60 to 300).
    if (color.r < color.g || color.r < color.b || color.g == color.b) return;
    // The hue is 60 (g - b) / delta, plus 360 when negative. It is farther than
    // 10 / delta degrees past the snap range (above 10, or below 345) when
    // 6 (g - b) > delta, or 4 (b - g) > delta: no rounding of the doubles reaches
    // it, so only colours nearer the range need their hue.
    const int delta = color.r - std::min(color.g, color.b);
    const int towardGreen = color.g - color.b;
    // For (255, 60, 0), 6 * 60 = 360 exceeds the delta of 255, so the colour stays at hue 14.1;
    // (255, 40, 0) gives 240 and goes on to be snapped from hue 9.4. On the blue side (255, 0, 64)
    // gives 256 and stays, while (255, 0, 63) gives 252 and is snapped.
    if (towardGreen > 0 ? 6 * towardGreen > delta : -4 * towardGreen > delta) return;
    applyExactly(color);
}

void DarkCutoffProcessor::applyExactly(model::RgbColor& color) {
    const model::Hsv hsv = model::RgbColor::toHsv(color);
    if (hsv.value < kCutoffValue) {
        // Saturation 0, then brightness 0: black, whatever the hue snap does after.
        color = model::RgbColor{};
        return;
    }
    // A colour already at hue 0 would come back unchanged.
    if ((hsv.hue >= kRedSnapFrom || hsv.hue <= kRedSnapTo) && hsv.hue != 0.0) {
        color = model::RgbColor::fromHsv(0.0, hsv.saturation, hsv.value);
    }
}

void DarkCutoffProcessor::process(ColorSendRequest& request) {
    forEachSideColor(request, [](model::RgbColor& color) { apply(color); });
}

void SmoothingProcessor::process(ColorSendRequest& request) {
    // Reset first, so a request without sides reports no movement instead of an earlier run's
    // answer.
    moved_ = false;
    if (!request.sides) return;
    model::SideColorSet& sides = *request.sides;
    const auto it = history_.find(sides.bindProductId);
    if (it != history_.end()) {
        const double f = request.smoothing;
        // blendColors, without its guards where no channel can leave 0..255.
        const bool plainFactor = f >= 0.0 && f <= 1.0;
        const double keep = 1.0 - f;
        for (const Side side : kFlatSideOrder) {
            ColorList& previous = sideList(it->second, side);
            ColorList& current = sideList(sides, side);
            // The loop below visits only the current lamps, so a side that became shorter would go
            // unnoticed without this size check.
            bool sideMoved = current.size() != previous.size();
            for (std::size_t i = 0; i < current.size(); ++i) {
                const model::RgbColor& before = i < previous.size() ? previous[i] : model::defaultBlue();
                model::RgbColor& now = current[i];
                if (plainFactor && bytehsv::inByteRange(before) && bytehsv::inByteRange(now)) {
                    // With f = 0.65 a channel going from 0 to 255 becomes 89 (89.25 truncated),
                    // then 147 on the next run, because the stored 89 is the new starting point.
                    auto mix = [&](int from, int to) {
                        return static_cast<int>(static_cast<double>(to) * keep + static_cast<double>(from) * f);
                    };
                    now = model::RgbColor{mix(before.r, now.r), mix(before.g, now.g), mix(before.b, now.b)};
                } else {
                    now = model::blendColors(before, now, f);
                }
                sideMoved = sideMoved || now != before;
            }
            moved_ = moved_ || sideMoved;
            // Has to follow the loop, since `before` refers into this list. It stores the blended
            // colours and takes over the request's lamp count.
            previous = current;
        }
    } else {
        history_.emplace(sides.bindProductId, sides);
        moved_ = true;
    }
}

const model::SideColorSet* SmoothingProcessor::history(const std::string& deviceId) const {
    const auto it = history_.find(deviceId);
    return it == history_.end() ? nullptr : &it->second;
}

double BrightnessCurveProcessor::curve(double value) {
    // A value of 0.5 gives x = 0.444 and a result of about 0.278.
    if (value >= 0.1) {
        const double x = (value - 0.1) / 0.9;
        return x * x * 0.9 + 0.1;
    }
    // Written as a negation so that NaN also ends here; a negative value would make pow with a
    // fractional exponent return NaN.
    if (!(value > 0.0)) return 0.0;
    return std::pow(value / 0.1, 0.8) * 0.1;
}

const std::array<double, 256>& BrightnessCurveProcessor::curveTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        // Clamped as setBrightness clamps.
        for (int m = 0; m < 256; ++m) values[static_cast<std::size_t>(m)] = std::clamp(curve(bytehsv::unit(m)), 0.0, 1.0);
        return values;
    }();
    return table;
}

void BrightnessCurveProcessor::apply(model::RgbColor& color) {
    if (!bytehsv::inByteRange(color)) {
        const model::Hsv hsv = model::RgbColor::toHsv(color);
        color = model::RgbColor::fromHsv(hsv.hue, hsv.saturation, curve(hsv.value));
        return;
    }
    // Has to be initialised before `scales`, whose initialiser reads it; both are filled once, on
    // first use.
    static const std::array<double, 256>& table = curveTable();
    // setValue's scale, curve(M / 255) * 255 / M, for every largest channel M.
    static const std::array<double, 256> scales = [] {
        std::array<double, 256> values{};
        // Starts at 1 to avoid a division by zero, which leaves scale 0 for black. For m = 128 the
        // curve gives about 0.280 and the scale is about 0.557.
        for (int m = 1; m < 256; ++m) {
            values[static_cast<std::size_t>(m)] = table[static_cast<std::size_t>(m)] * 255.0 / static_cast<double>(m);
        }
        return values;
    }();
    const auto m = static_cast<std::size_t>(bytehsv::maxChannel(color));
    bytehsv::setValueScaled(color, table[m], scales[m]);
}

void BrightnessCurveProcessor::process(ColorSendRequest& request) {
    forEachSideColor(request, [](model::RgbColor& color) { apply(color); });
}

FrameProcessorChain::FrameProcessorChain() {
    processors_.push_back(std::make_unique<DarkCutoffProcessor>());
    auto smoothing = std::make_unique<SmoothingProcessor>();
    // This pointer stays valid after the move below, because moving a unique_ptr leaves the owned
    // object where it is.
    smoothing_ = smoothing.get();
    processors_.push_back(std::move(smoothing));
    processors_.push_back(std::make_unique<BrightnessCurveProcessor>());
}

void FrameProcessorChain::putLatest(const ColorSendRequest& request) {
    if (!request.sides) return;
    const std::string& id = request.sides->bindProductId;
    const auto it = latest_.find(id);
    if (it == latest_.end()) {
        latest_.emplace(id, request);
    } else {
        it->second = request;
    }
}

// More than a read: unless the stored request is mustSend, each call moves the device's fade one
// step further.
std::optional<ColorSendRequest> FrameProcessorChain::latestProcessed(const std::string& deviceId) {
    ColorSendRequest request;
    if (!processLatestInto(deviceId, request)) return std::nullopt;
    return request;
}

bool FrameProcessorChain::processLatestInto(const std::string& deviceId, ColorSendRequest& out) {
    const auto it = latest_.find(deviceId);
    if (it == latest_.end()) return false;
    out = it->second;
    // A skipped chain leaves the smoothing stage's flag at its earlier value, so historyMoved
    // needs this to know that the flag does not belong to the current run.
    lastSkippedChain_ = out.mustSend;
    if (out.mustSend) return true;
    for (const auto& processor : processors_) processor->process(out);
    return true;
}

// Changes only the stored request; a copy already filled by processLatestInto keeps its own flag.
void FrameProcessorChain::clearForceOnce(const std::string& deviceId) {
    const auto it = latest_.find(deviceId);
    if (it != latest_.end()) it->second.forceOnce = false;
}

const ColorSendRequest* FrameProcessorChain::latest(const std::string& deviceId) const {
    const auto it = latest_.find(deviceId);
    return it == latest_.end() ? nullptr : &it->second;
}

}  // namespace luxa::device
