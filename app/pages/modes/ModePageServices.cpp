/*
 * Looks up single services in a shared copy of the build context's services. Each getter returns
 * null when the copy or the service is missing, so callers test the result before using it.
 */
#include "pages/modes/ModePageServices.h"

#include "engine/controllers/ModeControllerRegistry.h"
#include "model/ConfigStores.h"
#include "shell/frame/PageFactory.h"

namespace luxa::pages {

// Copies of this object share the one immutable services copy, so passing it by value stays cheap.
ModePageServices::ModePageServices(const shell::PageServices& services)
    : services_(std::make_shared<const shell::PageServices>(services)) {}

model::ProductManager* ModePageServices::products() const { return services_ ? services_->products : nullptr; }

model::ConfigStores* ModePageServices::stores() const { return services_ ? services_->stores : nullptr; }

device::ColorOutput* ModePageServices::colorOutput() const { return services_ ? services_->colorOutput : nullptr; }

engine::ColorModeController* ModePageServices::colorMode() const {
    // The registry hands out references, so it is checked before a controller's address is taken.
    if (!services_ || services_->modeControllers == nullptr) return nullptr;
    return &services_->modeControllers->colorMode();
}

engine::SyncMovieGameModeController* ModePageServices::syncMovieGame() const {
    if (!services_ || services_->modeControllers == nullptr) return nullptr;
    return &services_->modeControllers->syncMovieGame();
}

model::PreferencesService* ModePageServices::preferences() const {
    // Going through stores() covers both a missing context and missing stores.
    model::ConfigStores* configStores = stores();
    return configStores != nullptr ? &configStores->preferences() : nullptr;
}

}  // namespace luxa::pages
