#pragma once

namespace luxa::pages {

// The game page and the game key page, under their page names.
void registerGamePages();

}  // namespace luxa::pages
