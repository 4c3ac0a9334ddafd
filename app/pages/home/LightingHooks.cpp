#include "pages/home/LightingHooks.h"

#include <stdexcept>

#include "engine/controllers/ModeControllerRegistry.h"
#include "model/ModeAttribute.h"

namespace luxa::pages {

using model::ScreenCaptureColorModeEmun;

engine::ModeControllerRegistry* lightingEngine() {
    try {
        return &engine::ModeControllerRegistry::instance();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

void stopScreenFeatures() {
    if (auto* engine = lightingEngine()) engine->syncMovieGame().stopFeatures();
}

void enterModeOfPage(const std::string& pageName) {
    engine::ModeControllerRegistry* engine = lightingEngine();
    if (engine == nullptr) return;
    auto& screen = engine->syncMovieGame();
    auto screenMode = [&screen](const char* modeKey) {
        screen.setModeKey(modeKey);
        screen.setCaptureLayout(modeKey, ScreenCaptureColorModeEmun::multiGrid);
        screen.restartSources();
    };
    if (pageName == "SyncPage") {
        screenMode(model::kModeSync);
    } else if (pageName == "GamePage") {
        screenMode(model::kModeGame);
    } else if (pageName == "MoviePage") {
        screen.setModeKey(model::kModeMovie);
        screen.restartSources();
    } else if (pageName == "WhitePage" || pageName == "ColorPage") {
        engine->services().effects->stopCurrentEffects();
        engine->colorMode().setModeKey(pageName == "WhitePage" ? model::kModeWhite : model::kModeColor);
    } else if (pageName == "ScenePage") {
        engine->sceneMode().setModeKey(model::kModeScene);
        engine->sceneMode().resumeEffects();
    } else if (pageName == "MusicPage") {
        engine->musicMode().setModeKey(model::kModeMusic);
        engine->musicMode().resumeEffects();
        engine->musicMode().checkMusicModeActive();
    } else if (pageName == "SpecialProductHomePage") {
        engine->colorMode().setModeKey(model::kModeSpecialDeviceScene);
    }
}

void leaveModeOfPage(const std::string& pageName) {
    if (pageName == "SyncPage" || pageName == "MoviePage") stopScreenFeatures();
}

}  // namespace luxa::pages
