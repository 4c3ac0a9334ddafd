/*
 * Adapts the engine's calls to the colour output and the effect table. Flat colours become side
 * sets and then requests for the device thread, while music and scene entries start effects whose
 * frames go to a listener built on the shared output. Key results from the game take another path:
 * their effect frames return to the game controller through a callback.
 */
#include "engine/EngineAdapters.h"

#include "engine/controllers/Sources.h"
#include "engine/effects/EffectControl.h"

namespace luxa::engine {

model::SideColorSet ColourDeviceOutput::buildSideColorSet(const std::string& identity,
                                                          const std::vector<model::RgbColor>& flat, int top,
                                                          int leftBottom, int rightBottom, int left, int right) {
    device::SideLengths lengths;
    lengths.top = top;
    lengths.leftBottom = leftBottom;
    lengths.rightBottom = rightBottom;
    lengths.left = left;
    lengths.right = right;
    return output_.buildSideColorSet(identity, flat, lengths);
}

void ColourDeviceOutput::sendColorRequest(const model::SideColorSet& sides, double smoothing) {
    // Starts from the output's own new request, so fields other than sides and smoothing keep what
    // newRequest gave them. The sides are copied, which leaves the caller's set untouched when the
    // request is moved on.
    device::ColorSendRequest request = output_.newRequest();
    request.sides = sides;
    request.smoothing = smoothing;
    output_.sendToDeviceThread(std::move(request));
}

std::vector<model::RgbColor> ColourDeviceOutput::presetToFlatColors(const std::string& identity,
                                                                    model::ColorPreset& preset) {
    return output_.presetToFlatColors(identity, preset);
}

void EffectsBridge::setMusicLevel(const std::string& identity, double level) {
    const DeviceEffects* slots = table_.find(identity);
    if (slots == nullptr) return;
    // The cast gives null for an empty slot or another kind of effect, and the level is then
    // dropped.
    if (auto* music = dynamic_cast<MusicLightEffect*>(slots->musicEffect.get())) music->musicLevel = level;
}

void EffectsBridge::applyMusicEntry(const model::MusicModeEntry& entry) {
    // Both are needed before any effect is set up: without a scheduler or an output the entry is
    // ignored and the table stays as it was.
    if (services_.scheduler == nullptr || !services_.output) return;
    engine::applyMusicEntry(products_, table_, entry, services_,
                            std::make_shared<SendingFrameListener>(services_.output));
}

void EffectsBridge::applySceneEntry(const model::SceneModeEntry& entry) {
    if (services_.scheduler == nullptr || !services_.output) return;
    engine::applySceneEntry(products_, table_, entry, services_,
                            std::make_shared<SendingFrameListener>(services_.output));
}

void connectKeyEffects(GameController& game, model::ProductManager& products, EffectTable& effects,
                       const EffectServices& services) {
    // The handler keeps references to all four arguments, so they have to outlive its use, and
    // later changes to `services` are seen by the next key result. The flag is raised only when an
    // effect started; a result that starts none leaves its earlier value.
    game.setKeyResultHandler([&game, &products, &effects, &services](int result) {
        const bool started = startKeyEffectsForResult(
            products, effects, result, services,
            [&game](const model::SideColorSet& frame) { game.onKeyEffectFrame(frame); });
        if (started) game.isExistKeyMouseEffect = true;
    });
}

}  // namespace luxa::engine
