#include "engine/effects/EffectControl.h"

#include <stdexcept>
#include <type_traits>

namespace luxa::engine {

using model::ModeAttribute;
using model::ProductManager;

namespace {

void stopIfSet(const std::shared_ptr<BaseEffect>& effect) {
    if (effect) effect->stop();
}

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

std::shared_ptr<BaseEffect>& musicSlot(ModeAttribute& attribute) { return attribute.musicEffect; }
std::shared_ptr<BaseEffect>& sceneSlot(ModeAttribute& attribute) { return attribute.sceneEffect; }

template <typename Effect>
void resumeEffects(ProductManager& products, const char* modeKey, std::shared_ptr<BaseEffect>& (*slot)(ModeAttribute&)) {
    stopCurrentEffects(products);
    for (const auto& product : *products.products) {
        if (!product || product->modeAttribute.modeKey != modeKey) continue;
        if (auto effect = std::dynamic_pointer_cast<Effect>(slot(product->modeAttribute))) startEffect(*effect);
    }
}

struct EntryKind {
    const char* modeKey;
    std::shared_ptr<BaseEffect>& (*slot)(ModeAttribute&);
    bool setsModeKeyAtOnce;
};

template <typename Effect, typename Entry, typename MakeLightTemplate>
void applyEntry(ProductManager& products, const Entry& entry, const EffectServices& services,
                std::shared_ptr<EffectFrameListener> listener, const EntryKind& kind, MakeLightTemplate makeLight) {
    if (services.scheduler == nullptr) throw std::invalid_argument("applyEntry: no scheduler");
    const bool linked = products.selection().isLinkage;

    std::string id;
    std::shared_ptr<Effect> effect;
    if (linked) {
        id = model::kLinkedGroupId;
        if (products.linkedGroup) {
            ModeAttribute& attribute = products.linkedGroup->modeAttribute;
            effect = std::dynamic_pointer_cast<Effect>(kind.slot(attribute));
            stopModeEffects(attribute);
            if (kind.setsModeKeyAtOnce) attribute.modeKey = kind.modeKey;
        }
    } else {
        id = products.selection().selectedId;
        if (auto product = products.currentProduct()) {
            effect = std::dynamic_pointer_cast<Effect>(kind.slot(product->modeAttribute));
            stopModeEffects(product->modeAttribute);
            if (kind.setsModeKeyAtOnce) product->modeAttribute.modeKey = kind.modeKey;
        }
    }
    if (!effect) effect = std::make_shared<Effect>(*services.scheduler, services.output);

    const TemplateServices templates = services.templates();
    effect->configureEffect(id, entry.colors, createColorTemplate(id, entry.colorTransform, templates),
                            makeLight(id, entry.effectTransform, templates), intervalFromSpeed(entry.speed),
                            listener);

    services.scheduler->after(kApplyEntryDelay, [&products, effect, linked, id, listener, kind, services] {
        if (linked) {
            if (products.linkedGroup) {
                products.linkedGroup->modeAttribute.modeKey = kind.modeKey;
                kind.slot(products.linkedGroup->modeAttribute) = effect;
            }
            for (const auto& product : *products.products) {
                if (!product) continue;
                auto clone = std::make_shared<Effect>(*services.scheduler, services.output);
                copyEffectValues(*effect, *clone);
                clone->setLightListener(listener);
                if constexpr (std::is_same_v<Effect, MusicLightEffect>) clone->musicLevel = effect->musicLevel;
                clone->bindProductId = product->getIdentityID();
                product->modeAttribute.modeKey = kind.modeKey;
                kind.slot(product->modeAttribute) = clone;
            }
        } else if (auto product = products.findByIdentity(id)) {
            product->modeAttribute.modeKey = kind.modeKey;
            kind.slot(product->modeAttribute) = effect;
        }
        startEffect(*effect);
    });
}

}  // namespace

void stopModeEffects(ModeAttribute& attribute) {
    stopIfSet(attribute.gameSettings.keyEffect);
    stopIfSet(attribute.sceneEffect);
    stopIfSet(attribute.musicEffect);
}

void stopCurrentEffects(ProductManager& products) {
    if (products.linkedGroup) stopModeEffects(products.linkedGroup->modeAttribute);
    if (auto product = products.currentProduct()) stopModeEffects(product->modeAttribute);
}

void resumeMusicEffects(ProductManager& products) {
    resumeEffects<MusicLightEffect>(products, model::kModeMusic, &musicSlot);
}

void resumeSceneEffects(ProductManager& products) {
    resumeEffects<SceneLightEffect>(products, model::kModeScene, &sceneSlot);
}

namespace {

bool startKeyEffectFor(const std::string& id, ModeAttribute& attribute, int result, const EffectServices& services,
                       const KeyEffectFrameListener::FanOut& fanOut) {
    if (attribute.modeKey != model::kModeGame) return false;
    auto& settings = attribute.gameSettings;
    if (!settings.gameModel) return false;
    for (const model::GameKeyModel& binding : settings.gameModel->gameKeyModelList) {
        if (binding.result != result || binding.keys.empty()) continue;
        stopIfSet(settings.keyEffect);
        auto effect = createKeyMouseLightEffect(id, binding.effect, std::make_shared<KeyEffectFrameListener>(fanOut),
                                                services);
        startKeyMouseLightEffect(*effect);
        settings.keyEffect = effect;
        return true;
    }
    return false;
}

}  // namespace

bool startKeyEffectsForResult(ProductManager& products, int result, const EffectServices& services,
                              const KeyEffectFrameListener::FanOut& fanOut) {
    bool started = false;
    if (products.selection().isLinkage) {
        if (products.linkedGroup) {
            started = startKeyEffectFor(model::kLinkedGroupId, products.linkedGroup->modeAttribute, result, services,
                                        fanOut);
        }
        return started;
    }
    for (const auto& product : *products.products) {
        if (!product) continue;
        if (startKeyEffectFor(product->getIdentityID(), product->modeAttribute, result, services, fanOut)) {
            started = true;
        }
    }
    return started;
}

void applyMusicEntry(ProductManager& products, const model::MusicModeEntry& entry, const EffectServices& services,
                     std::shared_ptr<EffectFrameListener> listener) {
    applyEntry<MusicLightEffect>(products, entry, services, std::move(listener),
                                 EntryKind{model::kModeMusic, &musicSlot, true},
                                 [](const std::string& id, const std::string& name, const TemplateServices& t) {
                                     return createMusicLightTemplate(id, name, t);
                                 });
}

void applySceneEntry(ProductManager& products, const model::SceneModeEntry& entry, const EffectServices& services,
                     std::shared_ptr<EffectFrameListener> listener) {
    applyEntry<SceneLightEffect>(products, entry, services, std::move(listener),
                                 EntryKind{model::kModeScene, &sceneSlot, false},
                                 [](const std::string& id, const std::string& name, const TemplateServices& t) {
                                     return createSceneLightTemplate(id, name, t);
                                 });
}

}  // namespace luxa::engine
