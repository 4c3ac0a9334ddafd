#pragma once
// How a grid of rows splits its items: full rows of `perRow`, the remainder in the
// last row.

#include <cstddef>
#include <vector>

namespace luxa::shell {

struct GridRow {
    std::size_t first = 0;  // index of the row's first item
    std::size_t count = 0;
    bool operator==(const GridRow&) const = default;
};

// A per-row count below 1 counts as 1.
std::vector<GridRow> rowGridLayout(std::size_t itemCount, int perRow);

}  // namespace luxa::shell
