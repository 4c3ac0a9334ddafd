/*
 * Builds colour and power-off requests from the current selection and hands them to the device
 * thread. sendColorsToCurrentDevice picks the side lengths, cuts the flat list with
 * buildSideColorSet and passes it to dispatchBySendType, which chooses the request builder. Each
 * builder starts from newRequest and ends in sendToDeviceThread. CappedZoneCounts supplies the
 * counts for both cutting and preset sampling, so the two have to agree on which counts they use.
 */
#include "device/colour/ColorOutput.h"

#include <algorithm>

namespace luxa::device {
namespace {

int countOf(const model::ProductModel& product, Side side) {
    switch (side) {
        case Side::top: return product.top;
        case Side::leftBottom: return product.leftBottom;
        case Side::rightBottom: return product.rightBottom;
        case Side::left: return product.left;
        case Side::right: return product.right;
    }
    return 0;
}

// The order must follow the fields of SideLengths; they are all int, so a swapped pair would
// compile unnoticed.
SideLengths groupLengths(const model::LinkedGroup& group) {
    return SideLengths{group.top, group.leftBottom, group.rightBottom, group.left, group.right};
}

int groupCount(const std::shared_ptr<model::LinkedGroup>& group, Side side) {
    return group ? groupLengths(*group).of(side) : 0;
}

SideLengths lengthsFrom(auto&& countOfSide) {
    return SideLengths{countOfSide(Side::top), countOfSide(Side::leftBottom), countOfSide(Side::rightBottom),
                       countOfSide(Side::left), countOfSide(Side::right)};
}

}  // namespace

// While linked, the identity is ignored and the group's count is used. A missing group or product
// gives 0, and that side then gets no colours.
int CappedZoneCounts::zoneCount(const std::string& identity, Side side) const {
    if (products_.selection().isLinkage) return groupCount(products_.linkedGroup, side);
    const auto product = products_.findByIdentity(identity);
    return product ? countOf(*product, side) : 0;
}

// While linked, the group count is limited to the largest count of a single product: a group count
// of 60 with products of 40 and 55 gives 55. The fixed cap of the side comes last, linked or not.
int CappedZoneCounts::cappedCount(const std::string& identity, Side side) const {
    int value = 0;
    if (products_.selection().isLinkage) {
        int largest = 0;
        for (const auto& product : *products_.products) {
            // Wireless managers do not take part in the maximum.
            if (!product || dynamic_cast<const model::ProductWirelessManagerModel*>(product.get())) continue;
            largest = std::max(largest, countOf(*product, side));
        }
        value = std::min(groupCount(products_.linkedGroup, side), largest);
    } else {
        const auto product = products_.findByIdentity(identity);
        value = product ? countOf(*product, side) : 0;
    }
    return std::min(value, kCaps.of(side));
}

SideLengths CappedZoneCounts::zoneCounts(const std::string& identity) const {
    return lengthsFrom([&](Side side) { return zoneCount(identity, side); });
}

SideLengths CappedZoneCounts::cappedCounts(const std::string& identity) const {
    return lengthsFrom([&](Side side) { return cappedCount(identity, side); });
}

ColorOutput::ColorOutput(model::ProductManager& products, DeviceThreadClient& client)
    : products_(products), client_(client), counts_(products) {}

// The selection is copied, so the request keeps the power and linkage state of the moment it was
// made, whatever the main thread changes before the sender reads it.
ColorSendRequest ColorOutput::newRequest() const {
    ColorSendRequest request;
    request.selection = products_.selection();
    return request;
}

// The lengths say how much of the flat list belongs to each side, the uncapped zone counts how
// many colours are picked from it. A side 30 long with 10 zones is sampled with step 3, at 1, 4, 7
// and so on.
model::SideColorSet ColorOutput::buildSideColorSet(const std::string& identity, const ColorList& flat,
                                                   const SideLengths& lengths) const {
    return cutFlatColors(identity, flat, lengths, counts_.zoneCounts(identity));
}

// Each side with a positive count contributes exactly that many colours and the others none. The
// result can therefore be cut again with cappedCounts, as sendColorsToCurrentDevice does when
// groupCounts is false.
ColorList ColorOutput::presetToFlatColors(const std::string& identity, const model::ColorPreset& preset) const {
    const SideLengths counts = counts_.cappedCounts(identity);
    auto sampled = [&](const ColorList& stored, Side side) {
        ColorList padded = stored;  // reading a preset never changes it
        padSideList(padded, counts.of(side));
        // With 2 stored colours and a count of 4, padding gives 5 colours and sampling with step 1
        // takes the first 4: the two stored ones and two blue. With 10 stored colours, it takes
        // those at 1, 3, 5 and 7.
        return sampleSegment(padded, 0, static_cast<int>(padded.size()), counts.of(side));
    };
    const ColorList rightBottom = sampled(preset.rightBottomLightList, Side::rightBottom);
    const ColorList top = sampled(preset.topLightList, Side::top);
    const ColorList right = sampled(preset.rightLightList, Side::right);
    const ColorList left = sampled(preset.leftLightList, Side::left);
    const ColorList leftBottom = sampled(preset.leftBottomLightList, Side::leftBottom);

    ColorList flat;
    flat.reserve(rightBottom.size() + right.size() + top.size() + left.size() + leftBottom.size());
    // This order must match kFlatSideOrder, by which cutFlatColors cuts the list again; the order
    // of the sampling above is free.
    for (const ColorList* side : {&rightBottom, &right, &top, &left, &leftBottom}) {
        flat.insert(flat.end(), side->begin(), side->end());
    }
    return flat;
}

void ColorOutput::sendColorsToCurrentDevice(model::DeviceLightModelSendType sendType, const ColorList& colors,
                                            const ColorList& subdeviceColors, bool adjust, bool groupCounts) {
    // Colours for a device switched off are dropped before any list is cut.
    if (!isCurrentDeviceEnabled()) return;
    const std::string id = products_.currentDeviceId();
    SideLengths lengths;
    if (groupCounts) {
        // Without a linked group the lengths stay 0 and the sides come out empty; the sub-device
        // colours are still passed on.
        if (products_.linkedGroup) lengths = groupLengths(*products_.linkedGroup);
    } else {
        lengths = counts_.cappedCounts(id);
    }
    dispatchBySendType(sendType, buildSideColorSet(id, colors, lengths), subdeviceColors, adjust);
}

// The send type also decides which colours travel: COMMON and TERVO leave out the sub-device
// colours, WIRELESS takes only the id from the sides, and ALLSEND carries both.
void ColorOutput::dispatchBySendType(model::DeviceLightModelSendType sendType, const model::SideColorSet& sides,
                                     const ColorList& subdeviceColors, bool adjust) {
    using model::DeviceLightModelSendType;
    switch (sendType) {
        case DeviceLightModelSendType::COMMON:
        case DeviceLightModelSendType::TERVO: sendSidesRequest(sides, sendType, adjust); return;
        case DeviceLightModelSendType::WIRELESS:
            sendWirelessRequest(sides.bindProductId, subdeviceColors, adjust);
            return;
        case DeviceLightModelSendType::ALLSEND: sendAllSendRequest(sides, subdeviceColors, adjust); return;
    }
}

void ColorOutput::sendSidesRequest(const model::SideColorSet& sides, model::DeviceLightModelSendType sendType,
                                   bool adjust) {
    ColorSendRequest request = newRequest();
    // adjust switches gains and saturation boost together, here and in the two builders below.
    request.applyGains = adjust;
    request.saturationBoost = adjust;
    request.sides = sides;
    request.deviceLightModelSendType = sendType;
    if (isCurrentDeviceEnabled()) sendToDeviceThread(std::move(request));
}

// Power is not tested here; the sender looks it up in the request's own selection and makes a
// power-off request of it if the id is off.
void ColorOutput::sendWirelessRequest(const std::string& identity, const ColorList& subdeviceColors, bool adjust) {
    ColorSendRequest request = newRequest();
    request.applyGains = adjust;
    request.saturationBoost = adjust;
    // The sides carry just the identity, but they must be set: onColorRequest ignores a request
    // without them and takes the device id from them.
    request.sides = model::SideColorSet(identity);
    request.subdeviceColorList = subdeviceColors;
    request.deviceLightModelSendType = model::DeviceLightModelSendType::WIRELESS;
    sendToDeviceThread(std::move(request));
}

void ColorOutput::sendAllSendRequest(const model::SideColorSet& sides, const ColorList& subdeviceColors,
                                     bool adjust) {
    ColorSendRequest request = newRequest();
    request.applyGains = adjust;
    request.saturationBoost = adjust;
    request.sides = sides;
    request.subdeviceColorList = subdeviceColors;
    request.deviceLightModelSendType = model::DeviceLightModelSendType::ALLSEND;
    sendToDeviceThread(std::move(request));
}

// A device without an entry counts as on, the same rule sendLatestFor uses.
bool ColorOutput::isCurrentDeviceEnabled() const {
    const auto& power = products_.selection().powerById;
    const auto it = power.find(products_.currentDeviceId());
    return it == power.end() || it->second;
}

// Switching on sends nothing by itself; the light returns with the next colour request, whose
// selection then says on.
void ColorOutput::setPower(bool on) {
    if (products_.selection().isLinkage) {
        if (products_.linkedGroup) products_.linkedGroup->isOn = on;
    } else if (const auto product = products_.currentProduct()) {
        product->isOn = on;
    }
    // Written before the power-off request is made, so that the selection copied into it already
    // says off.
    products_.selection().powerById[products_.currentDeviceId()] = on;
    if (!on) sendPowerOffRequest(false);
}

void ColorOutput::sendPowerOffRequest(bool all) {
    // The request's selection is its own snapshot: marking it linked and all-off
    // must not leave the main thread's selection in that state.
    ColorSendRequest request = newRequest();
    request.sides = model::SideColorSet(products_.currentDeviceId());
    makePowerOffRequest(request, all);
    // The sender's allOffHeld looks for this mark in the linked group's latest request.
    if (all) request.selection.allOff = true;
    // Sent without asking isCurrentDeviceEnabled: after setPower(false) the device is already
    // marked off, and that test would drop the very request that darkens it.
    sendToDeviceThread(std::move(request));
}

}  // namespace luxa::device
