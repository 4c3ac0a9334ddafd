/*
 * Decides which effects are built, stopped and started, either for the linked group or for single
 * products. Applying an entry runs in two phases: the effect is stopped and configured at once,
 * then stored in its slot and started from a delayed callback. In linked mode that callback also
 * fills the products' slots with unstarted copies, which the resume functions can start later. Key
 * effects skip the delay: a matching binding builds, starts and stores a new effect in one go. The
 * product list and the effect table are shared by these calls and have to outlive a pending
 * callback.
 */
#include "engine/effects/EffectControl.h"

#include <stdexcept>
#include <type_traits>

namespace luxa::engine {

using model::ModeAttribute;
using model::ProductManager;

namespace {

// The general template has no body, so another effect type fails at link time until it gets its
// own specialisation.
template <typename Effect>
int startEffect(Effect& effect);
template <>
int startEffect<MusicLightEffect>(MusicLightEffect& effect) {
    return startMusicEffect(effect);
}
template <>
int startEffect<SceneLightEffect>(SceneLightEffect& effect) {
    return startSceneEffect(effect);
}

using Slot = std::shared_ptr<BaseEffect> DeviceEffects::*;

// Stopping comes first so that the group's effect and the products' copies do not run together.
// Effects of products other than the current one are not stopped here; if such an effect is
// already running, starting it just renews its timers and light counter.
template <typename Effect>
void resumeEffects(ProductManager& products, EffectTable& effects, const char* modeKey, Slot slot) {
    stopCurrentEffects(products, effects);
    for (const auto& product : *products.products) {
        if (!product || product->modeAttribute.modeKey != modeKey) continue;
        const DeviceEffects* slots = effects.find(product->getIdentityID());
        if (slots == nullptr) continue;
        if (auto effect = std::dynamic_pointer_cast<Effect>(slots->*slot)) startEffect(*effect);
    }
}

// setsModeKeyAtOnce decides whether the mode key is also written before the delay; the callback
// writes it in either case.
struct EntryKind {
    const char* modeKey;
    Slot slot;
    bool setsModeKeyAtOnce;
};

template <typename Effect, typename Entry, typename MakeLightTemplate>
void applyEntry(ProductManager& products, EffectTable& effects, const Entry& entry, const EffectServices& services,
                std::shared_ptr<EffectFrameListener> listener, const EntryKind& kind, MakeLightTemplate makeLight) {
    if (services.scheduler == nullptr) throw std::invalid_argument("applyEntry: no scheduler");
    const bool linked = products.selection().isLinkage;

    std::string id;
    std::shared_ptr<Effect> effect;
    ModeAttribute* attribute = nullptr;
    if (linked) {
        id = model::kLinkedGroupId;
        if (products.linkedGroup) attribute = &products.linkedGroup->modeAttribute;
    } else {
        id = products.selection().selectedId;
        if (auto product = products.currentProduct()) attribute = &product->modeAttribute;
    }
    if (attribute != nullptr) {
        // The old effect is fetched from its slot and configured again below, so the same object
        // is reused from one entry to the next.
        effect = std::dynamic_pointer_cast<Effect>(effects.slotsOf(id).*kind.slot);
        effects.stopEffectsOf(id);
        if (kind.setsModeKeyAtOnce) attribute->modeKey = kind.modeKey;
    }
    if (!effect) effect = std::make_shared<Effect>(*services.scheduler, services.output);

    const TemplateServices templates = services.templates();
    effect->configureEffect(id, entry.colors, createColorTemplate(id, entry.colorTransform, templates),
                            makeLight(id, entry.effectTransform, templates), intervalFromSpeed(entry.speed),
                            listener);

    // The selection may change during the delay, so linked and id are captured by value; products
    // and effects are captured by reference and must still exist when the callback runs.
    services.scheduler->after(kApplyEntryDelay, [&products, &effects, effect, linked, id, listener, kind, services] {
        if (linked) {
            if (products.linkedGroup) {
                products.linkedGroup->modeAttribute.modeKey = kind.modeKey;
                effects.slotsOf(model::kLinkedGroupId).*kind.slot = effect;
            }
            for (const auto& product : *products.products) {
                if (!product) continue;
                auto clone = std::make_shared<Effect>(*services.scheduler, services.output);
                // Taken before startEffect, so a newly made effect hands on isAction false and a
                // later start of the clone goes through resetAll.
                copyEffectValues(*effect, *clone);
                clone->setLightListener(listener);
                // copyEffectValues leaves the level out, and of the two types used here only the
                // music effect has this member.
                if constexpr (std::is_same_v<Effect, MusicLightEffect>) clone->musicLevel = effect->musicLevel;
                // The copy brought the group's id along; it has to be replaced before it serves as
                // the key of the slot below.
                clone->bindProductId = product->getIdentityID();
                product->modeAttribute.modeKey = kind.modeKey;
                effects.slotsOf(clone->bindProductId).*kind.slot = clone;
            }
        } else if (auto product = products.findByIdentity(id)) {
            product->modeAttribute.modeKey = kind.modeKey;
            effects.slotsOf(id).*kind.slot = effect;
        }
        startEffect(*effect);
    });
}

}  // namespace

void stopCurrentEffects(ProductManager& products, EffectTable& effects) {
    if (products.linkedGroup) effects.stopEffectsOf(model::kLinkedGroupId);
    if (auto product = products.currentProduct()) effects.stopEffectsOf(product->getIdentityID());
}

void resumeMusicEffects(ProductManager& products, EffectTable& effects) {
    resumeEffects<MusicLightEffect>(products, effects, model::kModeMusic, &DeviceEffects::musicEffect);
}

void resumeSceneEffects(ProductManager& products, EffectTable& effects) {
    resumeEffects<SceneLightEffect>(products, effects, model::kModeScene, &DeviceEffects::sceneEffect);
}

namespace {

bool startKeyEffectFor(const std::string& id, const ModeAttribute& attribute, EffectTable& effects, int result,
                       const EffectServices& services, const KeyEffectFrameListener::FanOut& fanOut) {
    if (attribute.modeKey != model::kModeGame) return false;
    const auto& settings = attribute.gameSettings;
    if (!settings.gameModel) return false;
    for (const model::GameKeyModel& binding : settings.gameModel->gameKeyModelList) {
        // The first binding that fits wins: given one with result 3 and no keys, then one with
        // result 3 and keys, result 3 starts the second and ignores the rest.
        if (binding.result != result || binding.keys.empty()) continue;
        effects.stopKeyEffectOf(id);
        auto effect = createKeyMouseLightEffect(id, binding.effect, std::make_shared<KeyEffectFrameListener>(fanOut),
                                                services);
        // The first tick is one interval away, so the slot is filled before a frame can be sent.
        startKeyMouseLightEffect(*effect);
        effects.slotsOf(id).keyEffect = effect;
        return true;
    }
    return false;
}

}  // namespace

bool startKeyEffectsForResult(ProductManager& products, EffectTable& effects, int result,
                              const EffectServices& services, const KeyEffectFrameListener::FanOut& fanOut) {
    bool started = false;
    // While linked, the products are not tried one by one, even when there is no group; the result
    // is then false.
    if (products.selection().isLinkage) {
        if (products.linkedGroup) {
            started = startKeyEffectFor(model::kLinkedGroupId, products.linkedGroup->modeAttribute, effects, result,
                                        services, fanOut);
        }
        return started;
    }
    for (const auto& product : *products.products) {
        if (!product) continue;
        // Called for each connected product, so one success does not keep the rest from starting.
        if (startKeyEffectFor(product->getIdentityID(), product->modeAttribute, effects, result, services, fanOut)) {
            started = true;
        }
    }
    return started;
}

void applyMusicEntry(ProductManager& products, EffectTable& effects, const model::MusicModeEntry& entry,
                     const EffectServices& services, std::shared_ptr<EffectFrameListener> listener) {
    applyEntry<MusicLightEffect>(products, effects, entry, services, std::move(listener),
                                 EntryKind{model::kModeMusic, &DeviceEffects::musicEffect, true},
                                 [](const std::string& id, const std::string& name, const TemplateServices& t) {
                                     return createMusicLightTemplate(id, name, t);
                                 });
}

void applySceneEntry(ProductManager& products, EffectTable& effects, const model::SceneModeEntry& entry,
                     const EffectServices& services, std::shared_ptr<EffectFrameListener> listener) {
    applyEntry<SceneLightEffect>(products, effects, entry, services, std::move(listener),
                                 EntryKind{model::kModeScene, &DeviceEffects::sceneEffect, false},
                                 [](const std::string& id, const std::string& name, const TemplateServices& t) {
                                     return createSceneLightTemplate(id, name, t);
                                 });
}

}  // namespace luxa::engine
