#pragma once

namespace luxa::pages {

// The special tab, the sub-device area page and the light-bar page, in place of
// their stand-ins.
void registerSpecialPages();

}  // namespace luxa::pages
