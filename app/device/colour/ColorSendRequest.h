#pragma once
// The two payloads the main thread posts to the device thread as "mainSend":
// a colour request for one product (or the linked group), and a command that is
// not about colours (scan, unbind, area change, addresses, light-bar direction).
//
// Both are plain values. The selection a request carries is a snapshot of the
// main thread's selection taken when the request was made, so nothing the device
// thread does with it can reach back into the main thread's state.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/DeviceSelectionState.h"
#include "model/Enums.h"
#include "model/LinkedGroup.h"
#include "model/RgbColor.h"
#include "model/SideColorSet.h"

namespace luxa::device {

// Weight of the previous output in the smoothing stage of the colour chain.
inline constexpr double kDefaultSmoothing = 0.65;

struct ColorSendRequest {
    // The colours per side; bindProductId names the target product or the linked group.
    std::optional<model::SideColorSet> sides;
    // Frames are written even when the port's 30 ms write check fails; set by lights-off requests.
    bool mustSend = false;
    // Send once even when the colours have not changed.
    bool forceOnce = false;
    // Apply the product's colour gains.
    bool applyGains = true;
    // Apply the saturation adjustment.
    bool saturationBoost = true;
    model::DeviceSelectionState selection;
    double smoothing = kDefaultSmoothing;
    model::DeviceLightModelSendType deviceLightModelSendType = model::DeviceLightModelSendType::COMMON;
    // Colours for wireless sub-devices (WIRELESS and ALLSEND requests).
    std::vector<model::RgbColor> subdeviceColorList;

    // An independent copy: sides and sub-device colours are new lists.
    ColorSendRequest copy() const { return *this; }

    // The device id of the request: the sides' bindProductId, "---" without sides.
    const std::string& deviceId() const;
};

enum class ExtraSendCommandEnum {
    wirelessManagerScan,
    wirelessManagerUnBindAll,
    wirelessManagerUnBindOne,
    wirelessManagerChangeAreaIndex,
    wirelessManagerQueryDeviceMac,
    wirelessManagerQueryDeviceList,
    lightDirectionAndReversalColor,
};

// otherData of lightDirectionAndReversalColor.
struct LightDirectionData {
    model::LightEffectDirectionEnum direction = model::LightEffectDirectionEnum::all;
    bool reversal = false;
    bool operator==(const LightDirectionData&) const = default;
};

// Per command: nothing; a deviceIndex (query address); deviceIndex and address
// (unbind one), or deviceIndex, areaIndex and address (change area); a light-bar
// direction with its reversal flag.
using ExtraCommandData = std::variant<std::monostate, int, std::vector<int>, LightDirectionData>;

struct ExtraSendCommand {
    // Identity of the target product, or "999999-linkName".
    std::string targetId;
    // The main thread's selection when the command was made there; none for the
    // commands the device thread makes itself.
    std::optional<model::DeviceSelectionState> selection;
    ExtraSendCommandEnum command = ExtraSendCommandEnum::wirelessManagerScan;
    ExtraCommandData otherData;
};

using MainSendPayload = std::variant<ColorSendRequest, ExtraSendCommand>;

// Turns `request` into a lights-off request: every side one black colour and
// mustSend set; with `all`, for the linked group (isLinkage set in the request's
// own selection, identity "999999-linkName"). Returns the same request.
ColorSendRequest& makePowerOffRequest(ColorSendRequest& request, bool all);

// Lights off on every device, held until another request comes: what the main
// thread's exit sends, made without its selection, for the exit that the main
// thread cannot run.
ColorSendRequest allLightsOffRequest();

}  // namespace luxa::device

namespace luxa::model {
template <>
struct EnumNames<device::ExtraSendCommandEnum> {
    static constexpr std::string_view type = "ExtraSendCommandEnum";
    static constexpr std::array<std::string_view, 7> values{
        "wirelessManagerScan",           "wirelessManagerUnBindAll",      "wirelessManagerUnBindOne",
        "wirelessManagerChangeAreaIndex", "wirelessManagerQueryDeviceMac", "wirelessManagerQueryDeviceList",
        "lightDirectionAndReversalColor"};
};
}  // namespace luxa::model
