#pragma once

namespace luxa::pages {

// The music and scene lists and editors, under their page names.
void registerEffectPages();

}  // namespace luxa::pages
