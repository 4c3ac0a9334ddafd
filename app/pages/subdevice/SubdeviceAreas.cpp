/*
 * Keeps labels and colours in one table indexed by area code and translates between those codes
 * and the lists of a side set. fillAreaDemoColors writes the table into a set and areaBoxColour
 * reads a colour back through sideOf, so the two mappings must change together.
 */
#include "pages/subdevice/SubdeviceAreas.h"

#include <algorithm>
#include <array>
#include <vector>

namespace luxa::pages {

using model::RgbColor;
using model::SideColorSet;

namespace {

struct AreaRow {
    const char* label;
    RgbColor colour;
};

// The position in this array is the area code, so reordering rows changes what existing codes
// mean.
constexpr std::array<AreaRow, kAreaCount> kAreas{{
    {"B2", {123, 245, 247}},
    {"R1", {123, 245, 100}},
    {"T1", {255, 255, 76}},
    {"T2", {255, 137, 57}},
    {"T3", {255, 54, 54}},
    {"L1", {240, 49, 255}},
    {"B1", {0, 0, 232}},
}};

// Guards the table lookups by code; 255 and negative codes fail here instead of indexing outside
// the array.
bool isArea(int code) { return code >= 0 && code < kAreaCount; }

// The side list and position that hold an area's colour.
const std::vector<RgbColor>* sideOf(const SideColorSet& set, int code, std::size_t& position) {
    // Stays 0 for sides with a single area. The top side holds three, so code 3 gives position 1.
    // The returned pointer refers into `set` and is valid only as long as that list.
    position = 0;
    switch (code) {
        case 0: return &set.rightBottom;
        case 1: return &set.right;
        case 2:
        case 3:
        case 4: position = static_cast<std::size_t>(code - 2); return &set.top;
        case 5: return &set.left;
        case 6: return &set.leftBottom;
        default: return nullptr;
    }
}

}  // namespace

std::string areaCodeLabel(int areaCode) { return isArea(areaCode) ? kAreas[areaCode].label : ""; }

std::optional<RgbColor> areaDemoColour(int areaCode) {
    if (!isArea(areaCode)) return std::nullopt;
    return kAreas[areaCode].colour;
}

SideColorSet fillAreaDemoColors(const std::string& identity) {
    SideColorSet set(identity);
    set.rightBottom = {kAreas[0].colour};
    set.right = {kAreas[1].colour};
    set.top = {kAreas[2].colour, kAreas[3].colour, kAreas[4].colour};
    set.left = {kAreas[5].colour};
    set.leftBottom = {kAreas[6].colour};
    return set;
}

RgbColor areaBoxColour(const SideColorSet& demo, int areaCode) {
    std::size_t position = 0;
    const std::vector<RgbColor>* side = sideOf(demo, areaCode, position);
    // A set may hold fewer colours than there are areas: with two top entries, area 4 asks for
    // position 2 and gets white.
    if (side == nullptr || position >= side->size()) return RgbColor{255, 255, 255};
    return (*side)[position];
}

bool hasNonZeroAddress(const model::WirelessSubdeviceModel& subdevice) {
    return std::any_of(subdevice.mac.begin(), subdevice.mac.end(), [](int byte) { return byte != 0; });
}

}  // namespace luxa::pages
