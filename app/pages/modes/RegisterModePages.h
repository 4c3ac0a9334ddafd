#pragma once
// The colour, sync, movie and white pages, under their page names.

namespace luxa::pages {

void registerModePages();

}  // namespace luxa::pages
