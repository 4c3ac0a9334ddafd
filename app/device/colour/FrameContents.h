#pragma once
// What a colour frame carries: the lamp colours of a light bar, built from the
// five sides in the order the bar's direction selects and resampled to the bar's
// side counts, with the bar's gains and a saturation adjustment; and the colours
// of a wireless manager's sub-devices, one dominant colour per screen area.
// Device thread only; every frame is built from copies, so the request the
// sender keeps never changes.

#include <optional>
#include <string>

#include "device/WireProtocol.h"
#include "device/colour/ColorLists.h"
#include "device/colour/ColorSendRequest.h"
#include "model/KeyedThrottle.h"
#include "model/ProductModel.h"

namespace luxa::device {

// At most one colour frame per port passes in this time.
inline constexpr int kPortThrottleMs = 30;
// Below this HSV value a colour counts as dark (no saturation boost, cut to black
// by the colour chain).
inline constexpr double kDarkValue = 0.065;

// One connection of the device thread, as the frame building sees it.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual const std::string& portName() const = 0;
    virtual bool isOpened() const = 0;
    // Puts the frame into the port's write queue; false when it was not queued.
    virtual bool enqueue(Bytes bytes, bool mustSend) = 0;
};

// What became of one frame.
enum class FrameOutcome {
    nothing,  // closed port or nothing to show: no frame
    queued,   // in the port's write queue
    refused,  // built (or due) but refused by the port throttle or the write queue
};

// tryPass(port name, 30 ms) of the device thread's throttle, shared with the
// wireless manager polling.
bool portThrottle(model::KeyedThrottle& throttle, const std::string& portName);

// Light-bar segments in lamp order; a direction selects some of them.
enum class LampSegment { rightBottom, right, rightReversed, top, left, leftReversed, leftBottom };
bool directionHasSegment(model::LightEffectDirectionEnum direction, LampSegment segment);

// Mirrors the sides left to right when the bar's isLeftRightReversal is set.
void mirrorSides(model::SideColorSet& sides, const model::LightBarModel& bar);
// The bar's lamp list: the segments its direction selects, each resampled to the
// bar's count for that side, in segment order.
ColorList assembleLightBarSides(const model::SideColorSet& sides, const model::LightBarModel& bar);
// The same into `lamps` (cleared first; its storage is reused).
void assembleLightBarSidesInto(ColorList& lamps, const model::SideColorSet& sides, const model::LightBarModel& bar);
// Exactly `count` colours spread over the list (or none when either is empty).
ColorList resampleToCount(const ColorList& list, int count);

// Gains per channel, then (with the request's saturationBoost) saturation s
// raised to s^0.35 for colours that are neither dark nor fully saturated; the
// brightness of the incoming colour is kept. A channel the gains push past 255
// is held at 255.
model::RgbColor& applyGainsAndSaturation(model::RgbColor& color, const ColorSendRequest& request, double redGain,
                                         double greenGain, double blueGain);
// The same through RgbColor's HSV conversions, for any channel values.
model::RgbColor& applyGainsAndSaturationExactly(model::RgbColor& color, const ColorSendRequest& request,
                                                double redGain, double greenGain, double blueGain);
void applyGainsToSides(model::SideColorSet& sides, double redGain, double greenGain, double blueGain,
                       const ColorSendRequest& request);

// The colour of the list that stands out: the middle colour unless another one
// scores (saturation + 1.2 * value) more than 1.5 higher; black for an empty list.
model::RgbColor dominantColor(const ColorList& list);
// One dominant colour per group of n / groups colours (the rest belongs to no
// group); the middle colour when there are fewer colours than groups; no groups
// for an empty list.
ColorList groupDominantColors(const ColorList& list, int groups);

// The dominant colours of the five sides as the areas use them.
struct AreaColors {
    ColorList rightBottom;  // one group
    ColorList right;        // one group
    ColorList top;          // three groups
    ColorList left;         // one group
    ColorList leftBottom;   // one group
};
AreaColors areaGroups(const model::SideColorSet& sides);
// Area 0 rightBottom, 1 right, 2-4 the thirds of the top, 5 left, 6 leftBottom;
// black for any other area or a missing group.
model::RgbColor areaColor(int areaIndex, const AreaColors& groups);
// Each bound sub-device's area colour (through its own gains with applyGains),
// repeated ledCount times, in list order.
ColorList subdeviceColors(const model::SideColorSet& sides, const model::ProductWirelessManagerModel& manager,
                          const ColorSendRequest& request);

// Frame bytes, or none when there is nothing to show.
std::optional<Bytes> lightBarFrame(const model::LightBarModel& bar, const ColorSendRequest& request);
std::optional<Bytes> wirelessManagerFrame(const model::ProductWirelessManagerModel& manager,
                                          const ColorSendRequest& request);
// The request's colours as they are: no gains, no saturation, the manager gets
// subdeviceColorList unchanged.
std::optional<Bytes> rawLightBarFrame(const model::LightBarModel& bar, const ColorSendRequest& request);
Bytes rawWirelessManagerFrame(const model::ProductWirelessManagerModel& manager, const ColorSendRequest& request);

// Each: nothing for a closed port; then the port throttle; then the frame into
// the connection's queue with the request's mustSend.
FrameOutcome sendToLightBar(FrameSink& connection, const model::LightBarModel& bar, const ColorSendRequest& request,
                            model::KeyedThrottle& throttle);
FrameOutcome sendToWirelessManager(FrameSink& connection, const model::ProductWirelessManagerModel& manager,
                                   const ColorSendRequest& request, model::KeyedThrottle& throttle);

}  // namespace luxa::device
