/*
 * Forwards the mode controllers' requests to the running effects, the device output and the preset
 * store, and spreads the last audio level over the music effects. The music source calls in here
 * through its fan-out.
 */
#include "engine/controllers/ModeControllers.h"

#include "engine/controllers/ModePredicates.h"
#include "model/ConfigStores.h"
#include "model/ProductManager.h"

namespace luxa::engine {

void MusicModeController::resumeEffects() { services_.effects->resumeMusicEffects(); }

void MusicModeController::checkMusicModeActive() { isMusicMode(services_); }

void SceneModeController::resumeEffects() { services_.effects->resumeSceneEffects(); }

void ColorModeController::resumeEffects() { services_.effects->stopCurrentEffects(); }

std::vector<model::RgbColor> ColorModeController::presetColorsForDevice(const std::string& deviceId,
                                                                        model::ColorPreset& preset) {
    return services_.device->presetToFlatColors(deviceId, preset);
}

void ColorModeController::reloadPresets() {
    // Clearing first makes a reload replace the list; otherwise a second call would append the
    // same presets again.
    presets_.presets.clear();
    for (model::ColorPreset& preset : services_.stores->userColorPresetStore().loadPresets()) {
        presets_.presets.push_back(std::move(preset));
    }
}

void pushMusicLevelToEffects(EngineServices& services, const MusicController& music) {
    const double level = music.level();
    model::ProductManager& products = *services.products;
    // While linked the products get no level of their own, even when the group is missing.
    if (products.selection().isLinkage) {
        if (products.linkedGroup) services.effects->setMusicLevel(model::kLinkedGroupId, level);
        return;
    }
    for (const auto& product : *products.products) {
        if (product) services.effects->setMusicLevel(product->getIdentityID(), level);
    }
}

}  // namespace luxa::engine
