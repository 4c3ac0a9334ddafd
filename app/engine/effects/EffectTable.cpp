/*
 * Looks up the effect slots of an identity, stops the effects in them and tells whether a key
 * effect still runs. The lookups go through find, which never inserts, so a question about an
 * unknown identity leaves the table as it was.
 */
#include "engine/effects/EffectTable.h"

#include "engine/effects/BaseEffect.h"

namespace luxa::engine {
namespace {

void stopIfSet(const std::shared_ptr<BaseEffect>& effect) {
    if (effect) effect->stop();
}

}  // namespace

DeviceEffects* EffectTable::find(const std::string& identity) {
    const auto it = slots_.find(identity);
    return it == slots_.end() ? nullptr : &it->second;
}

const DeviceEffects* EffectTable::find(const std::string& identity) const {
    const auto it = slots_.find(identity);
    return it == slots_.end() ? nullptr : &it->second;
}

void EffectTable::stopEffectsOf(const std::string& identity) {
    if (DeviceEffects* slots = find(identity)) {
        stopIfSet(slots->keyEffect);
        stopIfSet(slots->sceneEffect);
        stopIfSet(slots->musicEffect);
    }
}

void EffectTable::stopKeyEffectOf(const std::string& identity) {
    if (DeviceEffects* slots = find(identity)) stopIfSet(slots->keyEffect);
}

bool EffectTable::keyEffectRuns(const std::string& identity) const {
    const DeviceEffects* slots = find(identity);
    if (slots == nullptr || !slots->keyEffect) return false;
    const BaseEffect& effect = *slots->keyEffect;
    // KeyMouseLightEffect has a second flag, isFinished, which ends the run even while isAction is
    // still true; other effects are judged by isAction alone.
    if (const auto* key = dynamic_cast<const KeyMouseLightEffect*>(&effect)) return key->isAction && !key->isFinished;
    return effect.isAction;
}

}  // namespace luxa::engine
