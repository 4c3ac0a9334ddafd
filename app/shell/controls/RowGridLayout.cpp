/*
 * Steps through the item indices one row at a time; zero items give no rows.
 */
#include "shell/controls/RowGridLayout.h"

#include <algorithm>

namespace luxa::shell {

std::vector<GridRow> rowGridLayout(std::size_t itemCount, int perRow) {
    const std::size_t per = static_cast<std::size_t>(std::max(1, perRow));
    std::vector<GridRow> rows;
    for (std::size_t first = 0; first < itemCount; first += per) {
        // Seven items at three a row give {0,3}, {3,3}, {6,1}.
        rows.push_back({first, std::min(per, itemCount - first)});
    }
    return rows;
}

}  // namespace luxa::shell
