#pragma once

namespace luxa::pages {

// The special tab, the sub-device area page and the light-bar page, under their
// page names.
void registerSpecialPages();

}  // namespace luxa::pages
