#pragma once
// The colours of one product (or of the linked group), grouped by the five sides
// of the screen frame. This is what the colour output hands to the device thread.
//
// Wherever the colours of one product travel as a single flat list, the sides
// follow one another in the order rightBottom, right, top, left, leftBottom;
// cutting a flat list into a set uses the product's zone counts in that order.

#include <string>
#include <vector>

#include "model/RgbColor.h"

namespace luxa::model {

struct SideColorSet {
    // Identity of the product the colours are for, the linked group's
    // "999999-linkName", or "---" for none (nothing is ever sent for "---").
    std::string bindProductId;
    std::vector<RgbColor> top;
    std::vector<RgbColor> leftBottom;
    std::vector<RgbColor> rightBottom;
    std::vector<RgbColor> left;
    std::vector<RgbColor> right;

    // Each side starts with exactly one black colour, not empty, until the
    // caller replaces the lists.
    explicit SideColorSet(std::string identity)
        : bindProductId(std::move(identity)),
          top{RgbColor{}},
          leftBottom{RgbColor{}},
          rightBottom{RgbColor{}},
          left{RgbColor{}},
          right{RgbColor{}} {}
};

}  // namespace luxa::model
