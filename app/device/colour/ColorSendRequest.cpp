/*
 * Turns a colour request into lights-off in place, or builds one from scratch for the linked
 * group.
 */
#include "device/colour/ColorSendRequest.h"

namespace luxa::device {

const std::string& ColorSendRequest::deviceId() const {
    // Static, since the returned reference must outlive the call.
    static const std::string none = model::kNoDeviceId;
    return sides ? sides->bindProductId : none;
}

ColorSendRequest& makePowerOffRequest(ColorSendRequest& request, bool all) {
    if (request.sides) {
        auto& sides = *request.sides;
        // One black entry, not an empty list: resampling stretches one entry over 5 zones, but
        // gives no lamps for none.
        for (auto* list : {&sides.rightBottom, &sides.right, &sides.top, &sides.left, &sides.leftBottom}) {
            *list = {model::RgbColor{}};
        }
    }
    request.mustSend = true;
    if (all) {
        request.selection.isLinkage = true;
        if (request.sides) request.sides->bindProductId = model::kLinkedGroupId;
    }
    return request;
}

ColorSendRequest allLightsOffRequest() {
    ColorSendRequest request;
    // Must come first: makePowerOffRequest blackens only sides that exist.
    request.sides = model::SideColorSet(model::kLinkedGroupId);
    makePowerOffRequest(request, true);
    request.selection.allOff = true;
    return request;
}

}  // namespace luxa::device
