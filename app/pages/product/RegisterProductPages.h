#pragma once

namespace luxa::pages {

// Registers the product selection page under "SelectProductPage".
void registerProductPages();

}  // namespace luxa::pages
