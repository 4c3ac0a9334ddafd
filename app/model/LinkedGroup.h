#pragma once
// All connected products driven as one.

#include <memory>

#include "model/ModeAttribute.h"
#include "model/ProductModel.h"

namespace luxa::model {

// The identity of the linked group, used wherever a product identity would stand.
inline constexpr const char* kLinkedGroupId = "999999-linkName";
// The identity of "no device"; nothing is ever sent for it.
inline constexpr const char* kNoDeviceId = "---";

struct LinkedGroup {
    bool isOn = true;
    ModeAttribute modeAttribute;
    // The products driven as one. This is the list object handed to
    // enterLinkedGroup (normally the product manager's own list), not a copy, so
    // it follows every later change of that list.
    std::shared_ptr<ProductList> devices = std::make_shared<ProductList>();
    int top = 12;
    int leftBottom = 4;
    int rightBottom = 4;
    int left = 6;
    int right = 6;

    // The group always counts 32 LEDs, whatever its devices have.
    static constexpr int kLedCount = 32;
};

}  // namespace luxa::model
