/*
 * Registers the program's pages by calling the register function of each page group in turn; a new
 * group needs its own call here to be registered along with the rest.
 */
#include "pages/ProgramPages.h"

#include "pages/effects/RegisterEffectPages.h"
#include "pages/games/RegisterGamePages.h"
#include "pages/home/HomePage.h"
#include "pages/modes/RegisterModePages.h"
#include "pages/product/RegisterProductPages.h"
#include "pages/settings/RegisterSettingsPages.h"
#include "pages/special/RegisterSpecialPages.h"

namespace luxa::pages {

void registerProgramPages() {
    registerHomePages();
    registerProductPages();
    registerModePages();
    registerSettingsPages();
    registerSpecialPages();
    registerGamePages();
    registerEffectPages();
}

}  // namespace luxa::pages
