#pragma once

namespace luxa::pages {

// The game page and the game key page, in place of their stand-ins.
void registerGamePages();

}  // namespace luxa::pages
