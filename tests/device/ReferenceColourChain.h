#pragma once
// The colour chain and the light-bar frame building as they were written first:
// every step through RgbColor's HSV conversions, one colour at a time. The fast
// paths of the device thread must give exactly these results; the tests and the
// sender benchmark compare against it.

#include <map>
#include <optional>
#include <string>

#include "device/WireProtocol.h"
#include "device/colour/ColorSendRequest.h"
#include "model/ProductModel.h"

namespace luxa::device::reference {

void darkCutoff(model::RgbColor& color);
void brightnessCurve(model::RgbColor& color);
void gainsAndSaturation(model::RgbColor& color, const ColorSendRequest& request, double redGain, double greenGain,
                        double blueGain);

// Latest request per device id, smoothing history per device id.
class ColourChain {
public:
    void putLatest(const ColorSendRequest& request);
    std::optional<ColorSendRequest> latestProcessed(const std::string& deviceId);

private:
    void smooth(ColorSendRequest& request);

    std::map<std::string, ColorSendRequest> latest_;
    std::map<std::string, model::SideColorSet> history_;
};

std::optional<Bytes> lightBarFrame(const model::LightBarModel& bar, const ColorSendRequest& request);

}  // namespace luxa::device::reference
