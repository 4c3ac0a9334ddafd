#include "model/RgbColor.h"
#include "device/colour/FrameProcessorChain.h"

#include <cmath>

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
    if (!request.sides) return;
    model::SideColorSet& sides = *request.sides;
    const auto it = history_.find(sides.bindProductId);
    if (it != history_.end()) {
        const double f = request.smoothing;
        for (const Side side : kFlatSideOrder) {
            const ColorList& previous = sideList(it->second, side);
            ColorList& current = sideList(sides, side);
            for (std::size_t i = 0; i < current.size(); ++i) {
                const model::RgbColor& before = i < previous.size() ? previous[i] : model::defaultBlue();
                current[i] = model::blendColors(before, current[i], f);
            }
        }
        it->second = sides;
    } else {
        history_.emplace(sides.bindProductId, sides);
    }
}

const model::SideColorSet* SmoothingProcessor::history(const std::string& deviceId) const {
    const auto it = history_.find(deviceId);
    return it == history_.end() ? nullptr : &it->second;
}

double BrightnessCurveProcessor::curve(double value) {
    if (value >= 0.1) {
        const double x = (value - 0.1) / 0.9;
        return x * x * 0.9 + 0.1;
    }
    if (!(value > 0.0)) return 0.0;
    return std::pow(value / 0.1, 0.8) * 0.1;
}

void BrightnessCurveProcessor::process(ColorSendRequest& request) {
    forEachSideColor(request, [](model::RgbColor& color) {
        // setBrightness(curve(v)) without reading the colour's HSV twice.
        const model::Hsv hsv = model::RgbColor::toHsv(color);
        color = model::RgbColor::fromHsv(hsv.hue, hsv.saturation, curve(hsv.value));
    });
}

FrameProcessorChain::FrameProcessorChain() {
    processors_.push_back(std::make_unique<DarkCutoffProcessor>());
    processors_.push_back(std::make_unique<SmoothingProcessor>());
    processors_.push_back(std::make_unique<BrightnessCurveProcessor>());
}

void FrameProcessorChain::putLatest(ColorSendRequest request) {
    if (!request.sides) return;
    std::string id = request.sides->bindProductId;
    latest_.insert_or_assign(std::move(id), std::move(request));
}

std::optional<ColorSendRequest> FrameProcessorChain::latestProcessed(const std::string& deviceId) {
    const auto it = latest_.find(deviceId);
    if (it == latest_.end()) return std::nullopt;
    ColorSendRequest request = it->second.copy();
    if (request.mustSend) return request;
    for (const auto& processor : processors_) processor->process(request);
    return request;
}

void FrameProcessorChain::clearForceOnce(const std::string& deviceId) {
    const auto it = latest_.find(deviceId);
    if (it != latest_.end()) it->second.forceOnce = false;
}

const ColorSendRequest* FrameProcessorChain::latest(const std::string& deviceId) const {
    const auto it = latest_.find(deviceId);
    return it == latest_.end() ? nullptr : &it->second;
}

}  // namespace luxa::device
