#pragma once
// Operations on colour lists shared by the colour output (main thread) and the
// frame building of the device thread: cutting a flat list into sides, sampling a
// segment, padding, and the saturation setter.

#include <array>
#include <string>
#include <vector>

#include "model/RgbColor.h"
#include "model/SideColorSet.h"

namespace luxa::device {

using ColorList = std::vector<model::RgbColor>;

enum class Side { top, leftBottom, rightBottom, left, right };

// The five sides in the order of a flat colour list.
inline constexpr std::array<Side, 5> kFlatSideOrder{Side::rightBottom, Side::right, Side::top, Side::left,
                                                    Side::leftBottom};

// Side lengths, in the argument order the callers use.
struct SideLengths {
    int top = 0;
    int leftBottom = 0;
    int rightBottom = 0;
    int left = 0;
    int right = 0;

    int of(Side side) const;
    bool operator==(const SideLengths&) const = default;
};

ColorList& sideList(model::SideColorSet& sides, Side side);
const ColorList& sideList(const model::SideColorSet& sides, Side side);

// `count` colours picked evenly from list[start, end):
// - empty when count <= 0, the list is empty or start == end;
// - count smaller than the span: colour i is list[start + i*step + step/2] with
//   step = span / count (integer division);
// - otherwise the colours list[start] .. list[end - 1].
// Positions outside the list are left out, so the answer may be shorter.
ColorList sampleSegment(const ColorList& list, int start, int end, int count);

// Cuts `flat` (rightBottom, right, top, left, leftBottom) into the given lengths,
// each segment sampled to `counts` of its side. Identity of the result: `identity`.
model::SideColorSet cutFlatColors(const std::string& identity, const ColorList& flat, const SideLengths& lengths,
                                  const SideLengths& counts);

// The same cutting, each segment kept at its own length (as far as the list
// reaches); identity "---", which the device thread never sends.
model::SideColorSet splitFlatColors(const ColorList& flat, const SideLengths& lengths);

// A list shorter than `count` is extended with defaultBlue until it holds
// count + 1 colours; a list of `count` or more colours is left alone.
void padSideList(ColorList& list, int count);

// Channels set as given.
model::RgbColor& setRgb(model::RgbColor& color, int r, int g, int b);

// HSV saturation set to x (clamped to 0..1), keeping hue and value.
model::RgbColor& setSaturation(model::RgbColor& color, double x);

// Pairwise equal channels, same length.
bool sameColorList(const ColorList& a, const ColorList& b);

}  // namespace luxa::device
