/*
 * Decides from the modes in force whether the screen, audio and key workers run, and resumes or
 * pauses each. The checks keep no state, so they have to be called again after a change. One
 * attribute in game mode, for instance, resumes the screen and key workers, and the audio worker
 * too if its music sync is on.
 */
#include "engine/controllers/ModePredicates.h"

#include "model/ProductManager.h"

namespace luxa::engine {
namespace {

using model::ModeAttribute;

template <class Pred>
bool anyAttribute(const EngineServices& services, Pred pred) {
    const model::ProductManager& products = *services.products;
    if (products.selection().isLinkage) return products.linkedGroup && pred(products.linkedGroup->modeAttribute);
    for (const auto& product : *products.products) {
        if (product && pred(product->modeAttribute)) return true;
    }
    return false;
}

// Null means the mode does not use the screen. The pointer refers into the attribute and is valid
// just as long as it.
const model::ScreenModeSettings* screenSettings(const ModeAttribute& attribute) {
    if (attribute.modeKey == model::kModeSync) return &attribute.syncSettings;
    if (attribute.modeKey == model::kModeMovie) return &attribute.movieSettings;
    if (attribute.modeKey == model::kModeGame) return &attribute.gameSettings;
    return nullptr;
}

}  // namespace

bool qualifiesForScreen(const ModeAttribute& attribute) { return screenSettings(attribute) != nullptr; }

bool qualifiesForMusic(const ModeAttribute& attribute) {
    // Music mode qualifies by itself; the music sync flag counts just for the screen modes, and is
    // read from the settings of the active one.
    if (attribute.modeKey == model::kModeMusic) return true;
    const model::ScreenModeSettings* settings = screenSettings(attribute);
    return settings != nullptr && settings->musicSync;
}

bool qualifiesForGame(const ModeAttribute& attribute) { return attribute.modeKey == model::kModeGame; }

void isSyncMode(EngineServices& services) {
    if (anyAttribute(services, qualifiesForScreen)) {
        services.workers->resumeWorker(kScreenWorkerName);
        // The areas are posted right behind the resume call, without waiting for its delay. With
        // no capture function set, an empty list is still posted.
        services.workers->postRawToWorker(kScreenWorkerName, services.captureAreas ? services.captureAreas()
                                                                                   : std::vector<int>{});
    } else {
        services.workers->pauseWorker(kScreenWorkerName);
    }
}

void isMusicMode(EngineServices& services) {
    if (anyAttribute(services, qualifiesForMusic)) {
        services.workers->resumeWorker(kAudioWorkerName);
    } else {
        services.workers->pauseWorker(kAudioWorkerName);
    }
}

void isGameMode(EngineServices& services) {
    if (anyAttribute(services, qualifiesForGame)) {
        services.workers->resumeWorker(kKeyWorkerName);
    } else {
        services.workers->pauseWorker(kKeyWorkerName);
    }
}

}  // namespace luxa::engine
