/*
 * Connects the special pages to the program's services; a missing engine, effects object or mode
 * attribute turns the mode calls into no-ops.
 */
#include "pages/special/SpecialPageWiring.h"

#include "engine/EngineServices.h"
#include "shell/dialogs/DialogService.h"

namespace luxa::pages {

void EngineModeControl::setModeKey(const std::string& modeKey) {
    if (model::ModeAttribute* attribute = products_.currentModeAttribute()) attribute->modeKey = modeKey;
}

void EngineModeControl::stopCurrentEffects() {
    if (engine_ != nullptr && engine_->effects != nullptr) engine_->effects->stopCurrentEffects();
}

void EngineModeControl::applySceneEntry(const model::SceneModeEntry& entry) {
    if (engine_ != nullptr && engine_->effects != nullptr) engine_->effects->applySceneEntry(entry);
}

// products comes first in the struct because modes is built from it.
SpecialPageParts::SpecialPageParts(shell::PageContext& context)
    : products(context.services.products != nullptr ? *context.services.products : model::ProductManager::instance()),
      deviceThread(context.services.colorOutput),
      modes(products, context.services.engine),
      dialogs(context.services.dialogs) {}

model::KeyedThrottle& specialPagesThrottle(Scheduler& scheduler) {
    // Made on a thread's first call with that call's scheduler; later calls share it, so its gaps
    // hold across pages.
    thread_local model::KeyedThrottle throttle(scheduler);
    return throttle;
}

}  // namespace luxa::pages
