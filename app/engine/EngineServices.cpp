/*
 * Stops the key, scene and music effects a mode attribute holds, passing over each one not set.
 */
#include "engine/EngineServices.h"

namespace luxa::engine {

void RunningEffects::stopModeEffects(model::ModeAttribute& attribute) {
    if (attribute.gameSettings.keyEffect) stop(*attribute.gameSettings.keyEffect);
    if (attribute.sceneEffect) stop(*attribute.sceneEffect);
    if (attribute.musicEffect) stop(*attribute.musicEffect);
}

}  // namespace luxa::engine
