#pragma once
// The operations with which the mode controllers build, start, stop and restart
// the timed effects of the products and of the linked group, held in the
// engine's effect table by identity. Main thread only.

#include <memory>

#include "engine/effects/BaseEffect.h"
#include "engine/effects/EffectTable.h"
#include "model/ModeEntry.h"
#include "model/ProductManager.h"

namespace luxa::engine {

// Stops the effects of the linked group (when one exists) and of the current
// product (when there is one). A stopped effect stays in its slot.
void stopCurrentEffects(model::ProductManager& products, EffectTable& effects);
// stopCurrentEffects, then starts the music (scene) effect of every connected
// product whose mode key is "MUSIC" ("SCENE"). Used when the linked mode ends:
// the per-product clones then run.
void resumeMusicEffects(model::ProductManager& products, EffectTable& effects);
void resumeSceneEffects(model::ProductManager& products, EffectTable& effects);

// A key result of the key hook. Linked: the linked group (when one exists);
// otherwise every connected product in list order. Only an attribute in "GAME"
// mode with a selected game takes part: the first binding whose result matches
// and whose key set is not empty replaces the key effect of that identity (the old
// one is stopped) with a new one, started at once. `fanOut` receives the frames.
// Returns true when at least one key effect was started.
bool startKeyEffectsForResult(model::ProductManager& products, EffectTable& effects, int result,
                              const EffectServices& services,
                              const KeyEffectFrameListener::FanOut& fanOut);

// Builds (or reconfigures) and starts the music effect for the selection:
// the linked group's while linked, else the current product's. The effect is
// stored and started after 5 ms; while linked every connected product also gets
// a clone sharing the effect's colours and templates (not started).
void applyMusicEntry(model::ProductManager& products, EffectTable& effects, const model::MusicModeEntry& entry,
                     const EffectServices& services, std::shared_ptr<EffectFrameListener> listener);
// The same for scene effects; the mode key "SCENE" is written only after the delay.
void applySceneEntry(model::ProductManager& products, EffectTable& effects, const model::SceneModeEntry& entry,
                     const EffectServices& services, std::shared_ptr<EffectFrameListener> listener);

inline constexpr Millis kApplyEntryDelay{5};

}  // namespace luxa::engine
