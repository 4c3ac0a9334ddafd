#pragma once

namespace luxa::pages {

// The music and scene lists and editors, in place of their stand-ins.
void registerEffectPages();

}  // namespace luxa::pages
