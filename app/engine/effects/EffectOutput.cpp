/*
 * Connects the effects to the colour output: zone counts and the cutting into sides are passed on,
 * with the side lengths translated between two structs. A built frame arrives at a listener, which
 * either queues it for the device thread or hands it to a fan-out function.
 */
#include "engine/effects/EffectOutput.h"

#include <stdexcept>

#include "device/colour/ColorOutput.h"

namespace luxa::engine {

namespace {

device::SideLengths toSideLengths(const ZoneCounts& z) {
    device::SideLengths lengths;
    lengths.top = z.top;
    lengths.leftBottom = z.leftBottom;
    lengths.rightBottom = z.rightBottom;
    lengths.left = z.left;
    lengths.right = z.right;
    return lengths;
}

}  // namespace

ZoneCounts DeviceEffectOutput::zoneCounts(const std::string& identity) const {
    const device::SideLengths s = output_.zoneCounts().zoneCounts(identity);
    // The braces fill ZoneCounts by position, so this order must match its members; two swapped
    // counts would still compile.
    return ZoneCounts{s.rightBottom, s.right, s.top, s.left, s.leftBottom};
}

model::SideColorSet DeviceEffectOutput::buildSideColorSet(const std::string& identity,
                                                          const std::vector<model::RgbColor>& flat,
                                                          const ZoneCounts& lengths) const {
    return output_.buildSideColorSet(identity, flat, toSideLengths(lengths));
}

void DeviceEffectOutput::sendEffectFrame(const model::SideColorSet& frame) {
    device::ColorSendRequest request = output_.newRequest();
    request.sides = frame;
    output_.sendToDeviceThread(std::move(request));
}

void SendingFrameListener::onEffectFrame(const model::SideColorSet& frame) {
    // A missing output shows only when the first frame arrives, not at construction.
    if (!output_) throw std::logic_error("effect frame listener without an output");
    output_->sendEffectFrame(frame);
}

void KeyEffectFrameListener::onEffectFrame(const model::SideColorSet& frame) {
    // Without a fan-out the frame is dropped, since calling an empty std::function throws.
    if (fanOut_) fanOut_(frame);
}

}  // namespace luxa::engine
