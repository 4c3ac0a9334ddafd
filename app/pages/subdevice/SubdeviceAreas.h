#pragma once
// The seven areas around the screen a wireless sub-device can be placed in: their
// codes, labels and demonstration colours. The demo set puts each area's colour
// where the device thread picks a sub-device's colour from a side set (area 0
// from rightBottom, 1 from right, 2-4 from the three top parts, 5 from left, 6
// from leftBottom), so every lamp shows exactly the colour of its area.

#include <optional>
#include <string>

#include "model/ProductModel.h"
#include "model/SideColorSet.h"

namespace luxa::pages {

inline constexpr int kAreaCount = 7;  // codes 0..6; 255 is "not assigned"
inline constexpr int kAreaCapacity = 3;

// "B2", "R1", "T1", "T2", "T3", "L1", "B1" for 0..6; empty for any other code
// (the unassigned section has its own translated title).
std::string areaCodeLabel(int areaCode);
// The fixed colour of an area; none for a code outside 0..6.
std::optional<model::RgbColor> areaDemoColour(int areaCode);
// A set bound to `identity` holding exactly the area colours: rightBottom [B2],
// right [R1], top [T1, T2, T3], left [L1], leftBottom [B1].
model::SideColorSet fillAreaDemoColors(const std::string& identity);
// The colour an area box is drawn in: its entry of `demo`, white when that side
// has no such entry.
model::RgbColor areaBoxColour(const model::SideColorSet& demo, int areaCode);

// At least one address byte is not 0 (a sub-device the manager can address).
bool hasNonZeroAddress(const model::WirelessSubdeviceModel& subdevice);

}  // namespace luxa::pages
