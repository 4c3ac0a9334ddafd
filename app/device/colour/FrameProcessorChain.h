#pragma once
// The colour processing chain of the device thread. Every sender tick runs the
// latest request of each device through three stages, in this order:
//
//  1. Dark cut-off: a colour whose HSV value is below 0.065 becomes black, and
//     reds within 15 degrees below and 10 degrees above hue 0 snap to hue 0, so
//     near-black noise stays off and reds do not drift toward pink or orange.
//  2. Smoothing: each lamp moves from the device's previous output toward the
//     request by (1 - f) of the difference, per channel
//         out = new * (1 - f) + previous * f,  truncated toward zero,
//     with f the request's smoothing factor (0.65 by default). f = 0 shows the
//     request at once, f = 1 never leaves the first output. Truncation stops the
//     fade short of the target: from 0 toward 255 a channel settles at 253. A lamp
//     the previous output did not have fades in from the default blue (0, 0, 255).
//     The first request of a device passes unchanged and becomes its history.
//  3. Brightness curve on the HSV value v:
//         v >= 0.1:  ((v - 0.1) / 0.9)^2 * 0.9 + 0.1
//         v <  0.1:  (v / 0.1)^0.8 * 0.1
//     It keeps 0, 0.1 and 1, darkens the middle range and lifts the lowest tenth.
//
// The smoothing history is the output of stage 2, so the fade runs on cut-off
// colours and the curve is applied afresh every tick. Because the chain runs on
// every tick and not once per request, a change of colour becomes a fade over
// several ticks. A request with mustSend (a lights-off request) skips the chain
// and leaves the history as it was.
//
// Only the five side lists are processed; sub-device colours pass untouched.
// Device thread only.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/colour/ByteHsv.h"
#include "device/colour/ColorSendRequest.h"

namespace luxa::device {

class FrameProcessor {
public:
    virtual ~FrameProcessor() = default;
    // Changes the request's side colours in place; a request without sides is left alone.
    virtual void process(ColorSendRequest& request) = 0;
};

class DarkCutoffProcessor final : public FrameProcessor {
public:
    static constexpr double kCutoffValue = 0.065;
    static constexpr double kRedSnapFrom = 345.0;  // hue at or above this snaps to 0
    static constexpr double kRedSnapTo = 10.0;     // hue at or below this snaps to 0

    // Below this largest channel a colour is darker than kCutoffValue.
    static constexpr int kFirstLitByte = [] {
        int m = 0;
        while (m < 255 && bytehsv::kUnit[static_cast<std::size_t>(m)] < kCutoffValue) ++m;
        return m;
    }();

    void process(ColorSendRequest& request) override;
    static void apply(model::RgbColor& color);

private:
    // Through HSV, for any colour (channels outside 0-255 count by their low 8 bits).
    static void applyExactly(model::RgbColor& color);
};

class SmoothingProcessor final : public FrameProcessor {
public:
    void process(ColorSendRequest& request) override;
    // The last output of a device id, if any.
    const model::SideColorSet* history(const std::string& deviceId) const;
    // Whether the last process() changed its device's history (a first request does).
    bool historyMoved() const { return moved_; }

private:
    std::map<std::string, model::SideColorSet, std::less<>> history_;
    bool moved_ = false;
};

class BrightnessCurveProcessor final : public FrameProcessor {
public:
    void process(ColorSendRequest& request) override;
    static void apply(model::RgbColor& color);
    // The curve itself, on an HSV value in 0..1.
    static double curve(double value);
    // curve(c / 255) for every largest channel c, clamped to 0..1.
    static const std::array<double, 256>& curveTable();
};

class FrameProcessorChain {
public:
    FrameProcessorChain();

    // Keeps the request as the latest of its device id, replacing an earlier one.
    // A request without sides is not kept. The copy goes into the lists of the
    // request it replaces, so a device's new request allocates nothing.
    void putLatest(const ColorSendRequest& request);
    // The latest request of the id after the chain; a mustSend request as stored.
    // None when no request is stored for the id.
    std::optional<ColorSendRequest> latestProcessed(const std::string& deviceId);
    // The same into `out`, whose lists are reused (the sender tick allocates
    // nothing for a device it saw before). False, and `out` untouched, when no
    // request is stored for the id.
    bool processLatestInto(const std::string& deviceId, ColorSendRequest& out);
    // Whether the last processLatestInto changed the smoothing history of its id:
    // when not, and the latest request stays, every further run gives the same output.
    bool historyMoved() const { return smoothing_->historyMoved() && !lastSkippedChain_; }
    // Clears forceOnce on the stored latest request of the id, if any.
    void clearForceOnce(const std::string& deviceId);
    const ColorSendRequest* latest(const std::string& deviceId) const;

private:
    std::vector<std::unique_ptr<FrameProcessor>> processors_;
    SmoothingProcessor* smoothing_ = nullptr;  // one of processors_
    bool lastSkippedChain_ = true;
    std::map<std::string, ColorSendRequest, std::less<>> latest_;
};

}  // namespace luxa::device
