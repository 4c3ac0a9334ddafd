#pragma once
// The user's current choice on the main thread: which product, linked or not,
// power per device. A colour request carries a copy of it to the device thread.

#include <map>
#include <string>

namespace luxa::model {

struct DeviceSelectionState {
    int topPageIndex = -1;  // 0 product selection, 1 home page
    bool isLinkage = false;  // the linked group is driven instead of one product
    // Last power state per identity (a product identity or "999999-linkName"); an
    // identity without an entry counts as on.
    std::map<std::string, bool> powerById;
    std::string selectedId;  // identity of the selected product
    bool allOff = false;     // set by the power-off request sent at exit

    // This thread's instance, created on first use (the main thread's is the one
    // the pages and controllers share).
    static DeviceSelectionState& instance();
};

}  // namespace luxa::model
