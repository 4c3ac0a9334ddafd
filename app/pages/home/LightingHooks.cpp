/*
 * Finds the mode controller registry and stops the screen features through it; a std::logic_error
 * from instance() becomes null, and stopScreenFeatures() then does nothing.
 */
#include "pages/home/LightingHooks.h"

#include <stdexcept>

#include "engine/controllers/ModeControllerRegistry.h"

namespace luxa::pages {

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

}  // namespace luxa::pages
