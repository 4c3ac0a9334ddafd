/*
 * Cuts, samples and pads colour lists and works out saturation and brightness, without keeping
 * state between calls. cutFlatColors walks the flat list in kFlatSideOrder, lets sampleSegment
 * pick from each segment and stores the result through sideList; splitFlatColors is the same walk
 * with the counts equal to the lengths.
 */
#include "model/RgbColor.h"
#include "device/colour/ColorLists.h"

#include <algorithm>
#include <cmath>

#include "model/LinkedGroup.h"

namespace luxa::device {

int SideLengths::of(Side side) const {
    switch (side) {
        case Side::top: return top;
        case Side::leftBottom: return leftBottom;
        case Side::rightBottom: return rightBottom;
        case Side::left: return left;
        case Side::right: return right;
    }
    return 0;
}

ColorList& sideList(model::SideColorSet& sides, Side side) {
    switch (side) {
        case Side::top: return sides.top;
        case Side::leftBottom: return sides.leftBottom;
        case Side::rightBottom: return sides.rightBottom;
        case Side::left: return sides.left;
        case Side::right: break;
    }
    // Right is returned after the switch, so every path yields a reference.
    return sides.right;
}

const ColorList& sideList(const model::SideColorSet& sides, Side side) {
    // The cast is harmless because the other overload only selects a member and writes nothing.
    return sideList(const_cast<model::SideColorSet&>(sides), side);
}

ColorList sampleSegment(const ColorList& list, int start, int end, int count) {
    ColorList answer;
    if (count <= 0 || list.empty() || start == end) return answer;
    const long long size = static_cast<long long>(list.size());
    // Computed in 64 bits so the difference cannot overflow; an end before start gives a negative
    // span and an empty answer.
    const long long span = static_cast<long long>(end) - start;
    auto take = [&](long long index) {
        if (index >= 0 && index < size) answer.push_back(list[static_cast<std::size_t>(index)]);
    };
    if (count < span) {
        // A span of 10 and a count of 4 give step 2 and positions 1, 3, 5 and 7 after start; the
        // remainder at the end is not sampled.
        const long long step = span / count;
        answer.reserve(static_cast<std::size_t>(count));
        for (long long i = 0; i < count; ++i) take(start + i * step + step / 2);
    } else {
        // Nothing is stretched: a span of 3 with a count of 5 gives 3 colours.
        for (long long i = 0; i < span; ++i) take(start + i);
    }
    return answer;
}

model::SideColorSet cutFlatColors(const std::string& identity, const ColorList& flat, const SideLengths& lengths,
                                  const SideLengths& counts) {
    model::SideColorSet sides(identity);
    long long start = 0;
    for (const Side side : kFlatSideOrder) {
        // A negative length counts as 0, so start never moves back into an earlier side.
        const long long length = std::max(0, lengths.of(side));
        const long long end = start + length;
        // Segment bounds beyond int range cannot index a list; clamp them.
        auto asInt = [](long long v) { return static_cast<int>(std::min<long long>(v, 0x7fffffff)); };
        sideList(sides, side) = sampleSegment(flat, asInt(start), asInt(end), counts.of(side));
        start = end;
    }
    return sides;
}

model::SideColorSet splitFlatColors(const ColorList& flat, const SideLengths& lengths) {
    return cutFlatColors(model::kNoDeviceId, flat, lengths, lengths);
}

void padSideList(ColorList& list, int count) {
    // The sign is tested first, since a negative count cast to size_t would become huge.
    if (count < 0 || list.size() >= static_cast<std::size_t>(count)) return;
    list.resize(static_cast<std::size_t>(count) + 1, model::defaultBlue());
}

model::RgbColor& setRgb(model::RgbColor& color, int r, int g, int b) {
    color.r = r;
    color.g = g;
    color.b = b;
    return color;
}

model::RgbColor& setSaturation(model::RgbColor& color, double x) {
    // clamp would let NaN through, so it becomes 0 beforehand.
    const double saturation = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
    const model::Hsv hsv = model::RgbColor::toHsv(color);
    color = model::RgbColor::fromHsv(hsv.hue, saturation, hsv.value);
    return color;
}

double hsvValue(const model::RgbColor& color) {
    // Only the low 8 bits count, so a channel of 300 is read as 44.
    return static_cast<double>(std::max({color.r & 0xFF, color.g & 0xFF, color.b & 0xFF})) / 255.0;
}

SaturationValue hsvSaturationValue(const model::RgbColor& color) {
    const double red = static_cast<double>(color.r & 0xFF) / 255.0;
    const double green = static_cast<double>(color.g & 0xFF) / 255.0;
    const double blue = static_cast<double>(color.b & 0xFF) / 255.0;
    const double maxc = std::max({red, green, blue});
    const double minc = std::min({red, green, blue});
    // Black would divide by zero; its saturation is 0.
    return SaturationValue{maxc == 0.0 ? 0.0 : (maxc - minc) / maxc, maxc};
}

bool sameColorList(const ColorList& a, const ColorList& b) {
    return a == b;
}

}  // namespace luxa::device
