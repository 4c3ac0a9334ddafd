#pragma once
// Puts the colour, sync, movie and white pages in place of their stand-ins.

namespace luxa::pages {

void registerModePages();

}  // namespace luxa::pages
