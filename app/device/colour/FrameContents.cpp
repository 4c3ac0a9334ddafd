#include "model/RgbColor.h"
#include "device/colour/FrameContents.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "device/colour/ByteHsv.h"

namespace luxa::device {
namespace {

using Dir = model::LightEffectDirectionEnum;
using model::RgbColor;

constexpr std::uint8_t bit(LampSegment segment) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(segment));
}

constexpr std::uint8_t kBottom = bit(LampSegment::rightBottom) | bit(LampSegment::leftBottom);
constexpr std::uint8_t kRight = bit(LampSegment::right);
constexpr std::uint8_t kRightRev = bit(LampSegment::rightReversed);
constexpr std::uint8_t kTop = bit(LampSegment::top);
constexpr std::uint8_t kLeft = bit(LampSegment::left);
constexpr std::uint8_t kLeftRev = bit(LampSegment::leftReversed);

// Segments selected by each direction, indexed by the direction's value.
constexpr std::uint8_t kDirectionSegments[] = {
    kBottom | kRight | kTop | kLeft,  // all
    kTop,                             // top
    kBottom,                          // bottom
    kLeft,                            // left
    kRight,                           // right
    kBottom | kTop,                   // topBottom
    kRight | kLeft,                   // leftRight
    kTop | kLeft,                     // leftTop
    kRight | kTop,                    // rightTop
    kBottom | kRight,                 // rightBottom
    kBottom | kLeft,                  // leftBottom
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // empty11 .. empty22
    kLeftRev,                         // leftVerticalReversal
    kRightRev,                        // rightVerticalReversal
    0,                                // empty25
    kRightRev | kLeftRev,             // leftRightReversal
    kTop | kLeftRev,                  // leftTopVerticalReversal
    kRightRev | kTop,                 // rightTopVerticalReversal
    kBottom | kRightRev,              // rightBottomVerticalReversal
    kBottom | kLeftRev,               // leftBottomVerticalReversal
    kRightRev | kLeft,                // leftOrderRightReversal
    kRight | kLeftRev,                // rightOrderLeftReversal
};
static_assert(std::size(kDirectionSegments) == model::EnumNames<Dir>::values.size());

// Rounds half away from zero into 0..255.
int gainedChannel(int channel, double gain) {
    const double x = static_cast<double>(channel) * gain;
    if (!(x > 0.0)) return 0;  // also NaN
    if (x >= 255.0) return 255;
    return static_cast<int>(std::lround(x));
}

// gainedChannel for a channel in 0..255: lround of 0 < x < 255 is its integer
// part plus one from a fraction of a half up (the subtraction is exact).
int gainedByte(int channel, double gain) {
    const double x = static_cast<double>(channel) * gain;
    if (!(x > 0.0)) return 0;
    if (x >= 255.0) return 255;
    const int whole = static_cast<int>(x);
    return whole + (x - static_cast<double>(whole) >= 0.5 ? 1 : 0);
}

// setSaturation(color, saturation) for a colour of bytes with this largest and
// smallest channel (smallest > 0, below the largest). With hue and value kept,
// the largest channel M stays and every channel c moves to
// M - saturation * M * (M - c) / (M - m); these doubles, rounded half up, give
// fromHsv's bytes for every colour of the cube (checked over all of it once, and
// on a dense grid by the tests), without the hue.
void saturateTo(RgbColor& color, double saturation, int maxByte, int minByte) {
    const double top = static_cast<double>(maxByte);
    const double span = static_cast<double>(maxByte - minByte);
    // Without branches (which channel is largest is a coin toss per lamp): x is
    // never NaN here, and clamped to 0..255 it rounds to 0 and 255 at the ends.
    auto channel = [&](int c) {
        const double x = std::min(255.0, std::max(0.0, top - saturation * top * static_cast<double>(maxByte - c) / span));
        const int whole = static_cast<int>(x);
        return whole + static_cast<int>(x - static_cast<double>(whole) >= 0.5);
    };
    color = RgbColor{channel(color.r), channel(color.g), channel(color.b)};
}

// gainedByte of every byte, for one gain.
struct GainTable {
    std::uint64_t gainBits = 0;
    std::array<std::uint8_t, 256> bytes{};
};

// The tables of the gains in use: each bar has three, each sub-device three, and
// they rarely change, so a few dozen per thread cover them; beyond that the
// oldest is rebuilt (256 multiplications).
const GainTable& gainTable(double gain) {
    constexpr std::size_t kKept = 48;
    thread_local std::vector<GainTable> tables;
    thread_local std::size_t nextReplaced = 0;
    const auto bits = std::bit_cast<std::uint64_t>(gain);
    for (const GainTable& table : tables) {
        if (table.gainBits == bits) return table;
    }
    GainTable* slot = nullptr;
    if (tables.capacity() < kKept) tables.reserve(kKept);
    if (tables.size() < kKept) {
        slot = &tables.emplace_back();
    } else {
        slot = &tables[nextReplaced];
        nextReplaced = (nextReplaced + 1) % kKept;
    }
    slot->gainBits = bits;
    for (int c = 0; c < 256; ++c) slot->bytes[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(gainedByte(c, gain));
    return *slot;
}

// pow(s, 0.35) of the HSV saturation s of a colour with this largest and
// smallest channel, s computed as hsvSaturationValue computes it.
double boostedSaturation(int maxByte, int minByte) {
    static const std::vector<double> table = [] {
        std::vector<double> values(256 * 256, 0.0);
        for (int maxc = 1; maxc < 256; ++maxc) {
            for (int minc = 0; minc <= maxc; ++minc) {
                const double top = bytehsv::unit(maxc);
                const double saturation = (top - bytehsv::unit(minc)) / top;
                values[static_cast<std::size_t>(maxc * 256 + minc)] = std::clamp(std::pow(saturation, 0.35), 0.0, 1.0);
            }
        }
        return values;
    }();
    return table[static_cast<std::size_t>(maxByte * 256 + minByte)];
}

std::vector<WireColor> toWire(const ColorList& colors) {
    std::vector<WireColor> wire;
    wire.reserve(colors.size());
    for (const RgbColor& c : colors) wire.push_back(WireColor{c.r, c.g, c.b});
    return wire;
}

// The indexes resampleToCount picks, handed to `take` one by one.
template <class Take>
void forEachResampledIndex(std::size_t size, int count, Take&& take) {
    const long long n = static_cast<long long>(size);
    if (n == 0 || count <= 0) return;
    if (n < count) {
        const long long step = std::llround(static_cast<double>(count) / static_cast<double>(n));
        for (long long i = 0; i < count; ++i) take(static_cast<std::size_t>(std::min(i / step, n - 1)));
    } else {
        const long long step = std::llround(static_cast<double>(n) / static_cast<double>(count));
        for (long long i = 0; i < count; ++i) take(static_cast<std::size_t>(std::min(i * step, n - 1)));
    }
}

void appendResampled(ColorList& lamps, const ColorList& side, int count, bool reversed) {
    const std::size_t first = lamps.size();
    forEachResampledIndex(side.size(), count, [&](std::size_t i) { lamps.push_back(side[i]); });
    if (reversed) std::reverse(lamps.begin() + static_cast<std::ptrdiff_t>(first), lamps.end());
}

bool allSidesEmpty(const model::SideColorSet& sides) {
    return std::all_of(kFlatSideOrder.begin(), kFlatSideOrder.end(),
                       [&](Side side) { return sideList(sides, side).empty(); });
}

Bytes buildManagerFrame(const model::ProductWirelessManagerModel& manager, const ColorList& colors) {
    std::vector<WirelessColorSlot> slots;
    slots.reserve(manager.wirelessDeviceList.size());
    for (const auto& sub : manager.wirelessDeviceList) {
        if (sub) slots.push_back(WirelessColorSlot{sub->deviceIndex, sub->ledCount});
    }
    const auto wire = toWire(colors);
    return buildWirelessColorFrame(slots, wire);
}

// Builds into lists kept per thread, so a frame costs no allocation but its own bytes.
Bytes buildBarFrame(model::SideColorSet& sides, const model::LightBarModel& bar) {
    mirrorSides(sides, bar);
    thread_local ColorList lamps;
    thread_local std::vector<WireColor> wire;
    assembleLightBarSidesInto(lamps, sides, bar);
    wire.clear();
    for (const RgbColor& c : lamps) wire.push_back(WireColor{c.r, c.g, c.b});
    return buildLightBarColorFrame(wire);
}

// A copy of the request's sides in lists kept per thread.
model::SideColorSet& scratchSides(const model::SideColorSet& from) {
    thread_local model::SideColorSet sides{std::string()};
    sides = from;
    return sides;
}

FrameOutcome enqueueFrame(FrameSink& connection, std::optional<Bytes> frame, bool mustSend) {
    if (!frame) return FrameOutcome::nothing;
    return connection.enqueue(std::move(*frame), mustSend) ? FrameOutcome::queued : FrameOutcome::refused;
}

}  // namespace

bool portThrottle(model::KeyedThrottle& throttle, const std::string& portName) {
    return throttle.tryPass(portName, kPortThrottleMs);
}

bool directionHasSegment(model::LightEffectDirectionEnum direction, LampSegment segment) {
    const auto index = static_cast<std::size_t>(direction);
    if (index >= std::size(kDirectionSegments)) return false;
    return (kDirectionSegments[index] & bit(segment)) != 0;
}

void mirrorSides(model::SideColorSet& sides, const model::LightBarModel& bar) {
    if (!bar.isLeftRightReversal) return;
    auto reversed = [](const ColorList& list) { return ColorList(list.rbegin(), list.rend()); };
    ColorList left = reversed(sides.right);
    ColorList right = reversed(sides.left);
    ColorList top = reversed(sides.top);
    ColorList leftBottom = reversed(sides.rightBottom);
    ColorList rightBottom = reversed(sides.leftBottom);
    sides.left = std::move(left);
    sides.right = std::move(right);
    sides.top = std::move(top);
    sides.leftBottom = std::move(leftBottom);
    sides.rightBottom = std::move(rightBottom);
}

ColorList assembleLightBarSides(const model::SideColorSet& sides, const model::LightBarModel& bar) {
    ColorList lamps;
    assembleLightBarSidesInto(lamps, sides, bar);
    return lamps;
}

void assembleLightBarSidesInto(ColorList& lamps, const model::SideColorSet& sides, const model::LightBarModel& bar) {
    lamps.clear();
    auto add = [&](LampSegment segment, const ColorList& side, int count, bool reversed) {
        if (directionHasSegment(bar.direction, segment)) appendResampled(lamps, side, count, reversed);
    };
    add(LampSegment::rightBottom, sides.rightBottom, bar.rightBottom, false);
    add(LampSegment::right, sides.right, bar.right, false);
    add(LampSegment::rightReversed, sides.right, bar.right, true);
    add(LampSegment::top, sides.top, bar.top, false);
    add(LampSegment::left, sides.left, bar.left, false);
    add(LampSegment::leftReversed, sides.left, bar.left, true);
    add(LampSegment::leftBottom, sides.leftBottom, bar.leftBottom, false);
}

ColorList resampleToCount(const ColorList& list, int count) {
    ColorList out;
    if (count > 0) out.reserve(static_cast<std::size_t>(count));
    forEachResampledIndex(list.size(), count, [&](std::size_t i) { out.push_back(list[i]); });
    return out;
}

namespace {

// applyGainsAndSaturation of an 8-bit colour, the gains as tables.
void gainAndSaturateByte(RgbColor& color, bool saturationBoost, const GainTable& red, const GainTable& green,
                         const GainTable& blue) {
    // The same steps as applyGainsAndSaturationExactly on 8-bit colours: the
    // gains and the saturation power from tables, and no HSV round trip where it
    // would give back the colour it was handed (see ByteHsv.h).
    const int incomingValue = bytehsv::maxChannel(color);
    const auto at = [](const GainTable& table, int c) { return static_cast<int>(table.bytes[static_cast<std::size_t>(c)]); };
    setRgb(color, at(red, color.r), at(green, color.g), at(blue, color.b));
    if (saturationBoost) {
        const int maxByte = bytehsv::maxChannel(color);
        const int minByte = bytehsv::minChannel(color);
        if (maxByte > 0 && minByte > 0 && minByte < maxByte && bytehsv::unit(maxByte) > kDarkValue) {
            saturateTo(color, boostedSaturation(maxByte, minByte), maxByte, minByte);
        }
    }
    bytehsv::setValueToByte(color, incomingValue);
}

}  // namespace

RgbColor& applyGainsAndSaturation(RgbColor& color, const ColorSendRequest& request, double redGain, double greenGain,
                                  double blueGain) {
    if (!bytehsv::inByteRange(color)) return applyGainsAndSaturationExactly(color, request, redGain, greenGain, blueGain);
    // Copies: a lookup may replace a table an earlier one returned.
    const GainTable red = gainTable(redGain);
    const GainTable green = gainTable(greenGain);
    const GainTable blue = gainTable(blueGain);
    gainAndSaturateByte(color, request.saturationBoost, red, green, blue);
    return color;
}

RgbColor& applyGainsAndSaturationExactly(RgbColor& color, const ColorSendRequest& request, double redGain,
                                         double greenGain, double blueGain) {
    const double incomingValue = hsvValue(color);
    setRgb(color, gainedChannel(color.r, redGain), gainedChannel(color.g, greenGain), gainedChannel(color.b, blueGain));
    if (request.saturationBoost) {
        const SaturationValue sv = hsvSaturationValue(color);
        if (sv.saturation >= 0.0 && sv.saturation < 1.0 && sv.value > kDarkValue) {
            setSaturation(color, std::pow(sv.saturation, 0.35));
        }
    }
    color.setBrightness(incomingValue);
    return color;
}

void applyGainsToSides(model::SideColorSet& sides, double redGain, double greenGain, double blueGain,
                       const ColorSendRequest& request) {
    // Looked up once per side set, as copies: a lookup may replace a table an
    // earlier one returned.
    const GainTable red = gainTable(redGain);
    const GainTable green = gainTable(greenGain);
    const GainTable blue = gainTable(blueGain);
    for (const Side side : kFlatSideOrder) {
        for (RgbColor& color : sideList(sides, side)) {
            if (bytehsv::inByteRange(color)) {
                gainAndSaturateByte(color, request.saturationBoost, red, green, blue);
            } else {
                applyGainsAndSaturationExactly(color, request, redGain, greenGain, blueGain);
            }
        }
    }
}

RgbColor dominantColor(const ColorList& list) {
    if (list.empty()) return RgbColor{};
    const std::size_t mid = list.size() / 2;
    std::size_t best = mid;
    double bestScore = 0.0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const model::Hsv hsv = model::RgbColor::toHsv(list[i]);
        double score = hsv.saturation + 1.2 * hsv.value;
        if (i == mid) score += 1.5;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return list[best];
}

ColorList groupDominantColors(const ColorList& list, int groups) {
    ColorList out;
    if (list.empty() || groups <= 0) return out;
    const std::size_t size = list.size() / static_cast<std::size_t>(groups);
    for (std::size_t i = 0; i < static_cast<std::size_t>(groups); ++i) {
        if (size >= 1) {
            const auto first = list.begin() + static_cast<std::ptrdiff_t>(i * size);
            out.push_back(dominantColor(ColorList(first, first + static_cast<std::ptrdiff_t>(size))));
        } else {
            out.push_back(list[list.size() / 2]);
        }
    }
    return out;
}

AreaColors areaGroups(const model::SideColorSet& sides) {
    return AreaColors{groupDominantColors(sides.rightBottom, 1), groupDominantColors(sides.right, 1),
                      groupDominantColors(sides.top, 3), groupDominantColors(sides.left, 1),
                      groupDominantColors(sides.leftBottom, 1)};
}

RgbColor areaColor(int areaIndex, const AreaColors& groups) {
    auto at = [](const ColorList& list, std::size_t i) { return i < list.size() ? list[i] : RgbColor{}; };
    switch (areaIndex) {
        case 0: return at(groups.rightBottom, 0);
        case 1: return at(groups.right, 0);
        case 2:
        case 3:
        case 4: return at(groups.top, static_cast<std::size_t>(areaIndex - 2));
        case 5: return at(groups.left, 0);
        case 6: return at(groups.leftBottom, 0);
        default: return RgbColor{};
    }
}

ColorList subdeviceColors(const model::SideColorSet& sides, const model::ProductWirelessManagerModel& manager,
                          const ColorSendRequest& request) {
    const AreaColors groups = areaGroups(sides);
    ColorList colors;
    for (const auto& sub : manager.wirelessDeviceList) {
        if (!sub) continue;
        RgbColor color = areaColor(sub->areaIndex, groups);
        if (request.applyGains) applyGainsAndSaturation(color, request, sub->redGain, sub->greenGain, sub->blueGain);
        colors.insert(colors.end(), static_cast<std::size_t>(std::max(0, sub->ledCount)), color);
    }
    return colors;
}

std::optional<Bytes> lightBarFrame(const model::LightBarModel& bar, const ColorSendRequest& request) {
    if (!request.sides) return std::nullopt;
    model::SideColorSet& sides = scratchSides(*request.sides);
    if (request.applyGains) applyGainsToSides(sides, bar.redGain, bar.greenGain, bar.blueGain, request);
    return buildBarFrame(sides, bar);
}

std::optional<Bytes> wirelessManagerFrame(const model::ProductWirelessManagerModel& manager,
                                          const ColorSendRequest& request) {
    if (manager.wirelessDeviceList.empty() || !request.sides || allSidesEmpty(*request.sides)) return std::nullopt;
    return buildManagerFrame(manager, subdeviceColors(*request.sides, manager, request));
}

std::optional<Bytes> rawLightBarFrame(const model::LightBarModel& bar, const ColorSendRequest& request) {
    if (!request.sides) return std::nullopt;
    return buildBarFrame(scratchSides(*request.sides), bar);
}

Bytes rawWirelessManagerFrame(const model::ProductWirelessManagerModel& manager, const ColorSendRequest& request) {
    return buildManagerFrame(manager, request.subdeviceColorList);
}

FrameOutcome sendToLightBar(FrameSink& connection, const model::LightBarModel& bar, const ColorSendRequest& request,
                            model::KeyedThrottle& throttle) {
    if (!connection.isOpened()) return FrameOutcome::nothing;
    if (!portThrottle(throttle, connection.portName())) return FrameOutcome::refused;
    return enqueueFrame(connection, lightBarFrame(bar, request), request.mustSend);
}

FrameOutcome sendToWirelessManager(FrameSink& connection, const model::ProductWirelessManagerModel& manager,
                                   const ColorSendRequest& request, model::KeyedThrottle& throttle) {
    if (!connection.isOpened()) return FrameOutcome::nothing;
    if (!portThrottle(throttle, connection.portName())) return FrameOutcome::refused;
    return enqueueFrame(connection, wirelessManagerFrame(manager, request), request.mustSend);
}

}  // namespace luxa::device
