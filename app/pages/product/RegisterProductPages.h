#pragma once

namespace luxa::pages {

// Registers the product selection page under "SelectProductPage", replacing its
// stand-in.
void registerProductPages();

}  // namespace luxa::pages
