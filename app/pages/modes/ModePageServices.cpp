#include "pages/modes/ModePageServices.h"

#include "engine/controllers/ModeControllerRegistry.h"
#include "model/ConfigStores.h"
#include "shell/frame/PageFactory.h"

namespace luxa::pages {

model::PreferencesService* ModePageServices::preferences() const {
    return stores != nullptr ? &stores->preferences() : nullptr;
}

ModePageServices ModePageServices::from(const shell::PageServices& services) {
    ModePageServices result;
    result.products = services.products;
    result.stores = services.stores;
    result.colorOutput = services.colorOutput;
    if (services.modeControllers != nullptr) {
        result.colorMode = &services.modeControllers->colorMode();
        result.syncMovieGame = &services.modeControllers->syncMovieGame();
    }
    return result;
}

}  // namespace luxa::pages
