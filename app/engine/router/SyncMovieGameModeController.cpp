/*
 * Takes messages from the music, screen and game sources and turns them into colour requests for
 * the devices. A music level only changes the shared beat state; screen lists and key-effect
 * frames go through routeToTargets, productSyncModeHandle and sendModeFrame, which picks the
 * smoothing or drops the frame, and postProcessFrame recolours what is left. The beat state
 * belongs to the screen source and moves on only after all targets of a message are served. The
 * page operations change mode keys and settings, which the next routed message reads.
 */
#include "engine/router/SyncMovieGameModeController.h"

#include "engine/controllers/ModePredicates.h"
#include "engine/router/FrameSteps.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"

namespace luxa::engine {
namespace {

using model::ModeAttribute;
using model::RgbColor;
using model::SideColorSet;

// Zone lengths of one layout list: top, leftBottom, rightBottom, left, right.
constexpr int kTop = 12;
constexpr int kLeftBottom = 4;
constexpr int kRightBottom = 4;
constexpr int kLeft = 6;
constexpr int kRight = 6;
// The sum is 32, the shortest list that callBackColorRgbList accepts.
constexpr std::size_t kLayoutLength = kTop + kLeftBottom + kRightBottom + kLeft + kRight;

}  // namespace

// The pointer leads into the attribute itself, so writes through it change the stored settings,
// and it must not outlive the attribute.
model::ScreenModeSettings* screenModeSettings(ModeAttribute& attribute) {
    if (attribute.modeKey == model::kModeSync) return &attribute.syncSettings;
    if (attribute.modeKey == model::kModeMovie) return &attribute.movieSettings;
    if (attribute.modeKey == model::kModeGame) return &attribute.gameSettings;
    return nullptr;
}

// The result serves both as a position in the screen message and as a bit number in layoutsInUse,
// so the two uses must change together.
std::size_t captureLayoutIndex(model::ScreenCaptureColorModeEmun layout) {
    using model::ScreenCaptureColorModeEmun;
    switch (layout) {
        case ScreenCaptureColorModeEmun::movie_16_9: return 1;
        case ScreenCaptureColorModeEmun::movie_21_9: return 2;
        case ScreenCaptureColorModeEmun::movie_4_3: return 3;
        case ScreenCaptureColorModeEmun::multiGrid: return 0;
    }
    return 0;
}

// The returned pointer refers into lists and is valid only as long as the message is.
const std::vector<RgbColor>* pickCaptureLayoutColors(const ScreenLayoutLists& lists, const ModeAttribute& modeAttribute) {
    using model::ScreenCaptureColorModeEmun;
    auto layout = ScreenCaptureColorModeEmun::multiGrid;
    if (modeAttribute.modeKey == model::kModeSync) layout = modeAttribute.syncSettings.captureLayout;
    else if (modeAttribute.modeKey == model::kModeMovie) layout = modeAttribute.movieSettings.captureLayout;
    else if (modeAttribute.modeKey == model::kModeGame) layout = modeAttribute.gameSettings.captureLayout;
    const std::size_t index = captureLayoutIndex(layout);
    return index < lists.size() ? &lists[index] : nullptr;
}

SyncMovieGameModeController::SyncMovieGameModeController(EngineServices& services, SynController& syn,
                                                         MusicController& music, GameController& game)
    : ModeController(services, Kind::syncMovieGame), syn_(syn), music_(music), game_(game) {
    // The listener holds a reference to syn and not to this controller, so syn must live as long
    // as the worker can deliver messages.
    services.workers->addWorkerListener(kScreenWorkerName, kSynControllerName,
                                        [&syn](const device::WorkerPayload& payload) { syn.onWorkerMessage(payload); });
}

void SyncMovieGameModeController::callBackColorRgbList(const std::string& keyName, const SourceItem& message) {
    if (keyName == kMusicControllerName) {
        // No frame is sent here; the beat becomes visible with the next screen message.
        startBeatCycle(syn_.beat(), beatLevelFraction(music_.level()));
        return;
    }
    if (keyName == kSynControllerName) {
        const auto* lists = std::get_if<ScreenLayoutLists>(&message);
        if (lists == nullptr) return;
        // A list shorter than one layout cannot be cut into the zones: a capture
        // that failed (no library, no areas yet) sends nothing rather than blanks.
        for (const auto& list : *lists) {
            // One short list drops the whole message, even if no product uses that layout, and the
            // beat does not advance either.
            if (list.size() < kLayoutLength) return;
        }
        // Before routing: a product that came with a layout of its own gets it
        // coloured from the next capture on.
        postLayoutsInUse();
        // Cleared before routing, because postProcessFrame sets it as soon as one target gets the
        // beat.
        beatAppliedThisFrame_ = false;
        routeToTargets(keyName, message);
        // The beat moves once per screen frame, however many products follow it.
        if (beatAppliedThisFrame_) advanceBeat(syn_.beat());
        return;
    }
    if (keyName == kGameControllerName && std::holds_alternative<SideColorSet>(message)) {
        routeToTargets(keyName, message);
    }
}

unsigned SyncMovieGameModeController::layoutsInUse() const {
    const model::ProductManager& products = *services_.products;
    unsigned bits = 0;
    auto add = [&bits](const ModeAttribute& attribute) {
        for (const model::ScreenCaptureColorModeEmun layout : {attribute.syncSettings.captureLayout,
                                                               attribute.movieSettings.captureLayout,
                                                               attribute.gameSettings.captureLayout}) {
            // Example: sync on movie_16_9, movie on movie_21_9 and game on multiGrid give 2 + 4 +
            // 1 = 7. Products that share a layout set the same bit again.
            bits |= 1u << captureLayoutIndex(layout);
        }
    };
    // The group counts even while linkage is off, so its layouts are already in the set when
    // linkage is switched on.
    if (products.linkedGroup) add(products.linkedGroup->modeAttribute);
    if (products.products) {
        for (const auto& product : *products.products) {
            if (product) add(product->modeAttribute);
        }
    }
    return bits;
}

void SyncMovieGameModeController::postLayoutsInUse() {
    const unsigned bits = layoutsInUse();
    // This runs with every accepted screen message, so the comparison keeps an unchanged set from
    // being posted each time. The stored value starts at 15, so nothing is posted while all four
    // layouts are in use.
    if (bits == postedLayoutBits_) return;
    postedLayoutBits_ = bits;
    services_.workers->postRawValueToWorker(kScreenWorkerName, static_cast<int>(bits));
}

void SyncMovieGameModeController::routeToTargets(const std::string& keyName, const SourceItem& message) {
    model::ProductManager& products = *services_.products;
    // With linkage on, the group is the only target and the products' own attributes are not read;
    // without a group nothing is sent.
    if (products.selection().isLinkage) {
        if (products.linkedGroup) {
            productSyncModeHandle(model::kLinkedGroupId, message, keyName, products.linkedGroup->modeAttribute);
        }
        return;
    }
    const model::ProductList list = *products.products;  // a request never changes the list, but be safe
    for (const auto& product : list) {
        if (product) productSyncModeHandle(product->getIdentityID(), message, keyName, product->modeAttribute);
    }
}

void SyncMovieGameModeController::productSyncModeHandle(const std::string& id, const SourceItem& message,
                                                        const std::string& keyName, ModeAttribute& modeAttribute) {
    // A target without a mode leaves before its colours are copied and cut.
    if (modeAttribute.modeKey == model::kModeNull) return;
    if (const auto* lists = std::get_if<ScreenLayoutLists>(&message)) {
        const std::vector<RgbColor>* colours = pickCaptureLayoutColors(*lists, modeAttribute);
        if (colours == nullptr) return;
        // The layout lists are shared by all targets of the message, so the cutting works on a
        // copy.
        SideColorSet sides = services_.device->buildSideColorSet(id, model::copyColorList(*colours), kTop, kLeftBottom,
                                                                 kRightBottom, kLeft, kRight);
        if (sides.bindProductId == id) sendModeFrame(id, keyName, sides, modeAttribute);
    } else if (const auto* frame = std::get_if<SideColorSet>(&message)) {
        SideColorSet sides = *frame;  // the effect's own lists stay untouched
        // A key-effect frame is offered to every target, and this comparison lets it through only
        // for the one it was built for.
        if (sides.bindProductId == id) sendModeFrame(id, keyName, sides, modeAttribute);
    }
}

void SyncMovieGameModeController::sendModeFrame(const std::string& id, const std::string& keyName, SideColorSet& sides,
                                                ModeAttribute& modeAttribute) {
    double smoothing = 0.0;
    const std::string& mode = modeAttribute.modeKey;
    if (mode == model::kModeSync) {
        smoothing = modeAttribute.syncSettings.smoothing;
    } else if (mode == model::kModeMovie) {
        smoothing = modeAttribute.movieSettings.smoothing;
    } else if (mode == model::kModeGame) {
        // In game mode one source at a time lights a device. While a key effect runs, screen
        // frames are dropped and key frames pass with smoothing 0.5; otherwise screen frames pass
        // with the mode's own smoothing and late key frames are dropped.
        const bool keyEffectRuns = !isStopLoop(id);
        if (keyName == kSynControllerName && !keyEffectRuns) {
            smoothing = modeAttribute.gameSettings.smoothing;
        } else if (keyName == kGameControllerName && keyEffectRuns) {
            smoothing = kKeyFrameSmoothing;
        } else {
            return;
        }
    } else {
        return;
    }
    // Comes after the choice above, so a dropped frame neither gets recoloured nor marks the beat
    // as applied.
    postProcessFrame(keyName, sides, modeAttribute);
    services_.device->sendColorRequest(sides, smoothing);
}

SideColorSet& SyncMovieGameModeController::postProcessFrame(const std::string& keyName, SideColorSet& sides,
                                                            ModeAttribute& modeAttribute) {
    model::ScreenModeSettings* settings = screenModeSettings(modeAttribute);
    if (settings == nullptr) return sides;
    // Key-effect frames skip the beat and the brightness and get only the give-light rule.
    if (keyName == kSynControllerName) {
        if (settings->musicSync) {
            applyMusicBeat(sides, syn_.beat());
            beatAppliedThisFrame_ = true;
        }
        // Brightness follows the beat because the boost clamps at 1. Value 0.8 at brightness 0.5
        // becomes 1.0 and then 0.5; the other way round it would be 0.4 and then 0.52, above the
        // chosen brightness.
        applyBrightness(sides, settings->brightness);
    }
    const model::PreferencesService& preferences = *services_.preferences;
    const bool game = modeAttribute.modeKey == model::kModeGame;
    // Must come last, as dimming can push a colour under the dark limit: value 0.12 at brightness
    // 0.5 becomes 0.06 and is replaced. Sync and movie mode share the video preference.
    if (game ? preferences.isGiveLightToGameMode() : preferences.isGiveLightToVideoMode()) giveLight(sides);
    return sides;
}

bool SyncMovieGameModeController::isStopLoop(const std::string& id) const {
    return !services_.effects->isKeyEffectRunning(id);
}

// --- operations of the mode pages ---

void SyncMovieGameModeController::restartSources() {
    // The return values are ignored; the predicates are called for their effect on the sources, so
    // they have to run after a mode key has changed.
    isSyncMode(services_);
    isMusicMode(services_);
    isGameMode(services_);
}

void SyncMovieGameModeController::stopFeatures() {
    // The keys are cleared first, so that the predicates below run against the cleared modes.
    clearModeKeys();
    isSyncMode(services_);
    isMusicMode(services_);
    isGameMode(services_);
    stopCurrentKeyEffect();
}

void SyncMovieGameModeController::clearModeKeys() {
    model::ProductManager& products = *services_.products;
    if (products.selection().isLinkage) {
        if (products.linkedGroup) {
            services_.effects->stopModeEffects(model::kLinkedGroupId);
            products.linkedGroup->modeAttribute.modeKey = model::kModeNull;
        }
        // Linked routing reads only the group's key, but the products' keys are cleared too, so no
        // old mode comes back to life when linkage ends.
        for (const auto& product : *products.products) {
            if (product) product->modeAttribute.modeKey = model::kModeNull;
        }
        return;
    }
    // Without linkage only the current product is cleared and the others keep their modes; with no
    // current product nothing happens.
    if (auto product = products.currentProduct()) {
        services_.effects->stopModeEffects(product->getIdentityID());
        product->modeAttribute.modeKey = model::kModeNull;
    }
}

void SyncMovieGameModeController::stopCurrentKeyEffect() {
    const model::ProductManager& products = *services_.products;
    // Without a current mode attribute there is no target, so the device id is not asked for.
    if (products.currentModeAttribute() != nullptr) services_.effects->stopKeyEffect(products.currentDeviceId());
}

// Stores the key as given, without checking that it names a known mode. The mode predicates are
// not run here, so a caller that needs the sources to follow has to run restartSources afterwards.
void SyncMovieGameModeController::setModeKey(const std::string& modeKey) {
    model::ProductManager& products = *services_.products;
    if (products.selection().isLinkage) {
        if (products.linkedGroup) {
            services_.effects->stopModeEffects(model::kLinkedGroupId);
            products.linkedGroup->modeAttribute.modeKey = modeKey;
        }
        // The products take the group's key as well, so they are in the same mode once linkage is
        // switched off.
        for (const auto& product : *products.products) {
            if (product) product->modeAttribute.modeKey = modeKey;
        }
        return;
    }
    if (auto product = products.currentProduct()) {
        services_.effects->stopModeEffects(product->getIdentityID());
        product->modeAttribute.modeKey = modeKey;
    }
}

void SyncMovieGameModeController::setCaptureLayout(const std::string& modeName,
                                                   model::ScreenCaptureColorModeEmun layout) {
    // The mode key stays as it is, so a layout can be set for a mode that is not active. An
    // unknown mode name changes no layout.
    ModeAttribute* target = services_.products->currentModeAttribute();
    if (target == nullptr) return;
    if (modeName == model::kModeSync) target->syncSettings.captureLayout = layout;
    else if (modeName == model::kModeGame) target->gameSettings.captureLayout = layout;
    else if (modeName == model::kModeMovie) target->movieSettings.captureLayout = layout;
    // At once, so the next capture already colours a layout new to the set.
    postLayoutsInUse();
}

void SyncMovieGameModeController::setMusicSync(const std::string& modeName, bool flag) {
    if (ModeAttribute* target = services_.products->currentModeAttribute()) {
        // Switching music sync also switches the mode, in either direction of the flag. Unlike
        // setModeKey, this writes only the current attribute and makes no call to stop effects.
        target->modeKey = modeName;
        if (modeName == model::kModeSync) target->syncSettings.musicSync = flag;
        else if (modeName == model::kModeMovie) target->movieSettings.musicSync = flag;
        else if (modeName == model::kModeGame) target->gameSettings.musicSync = flag;
    }
    // Runs after both writes, so the predicate meets the new mode and flag; it runs even when
    // there is no current target.
    isMusicMode(services_);
}

void SyncMovieGameModeController::setSyncBrightness(double x) {
    // The factor is stored unchecked and scales the HSV value from the next screen frame in sync
    // mode on; 1 leaves the colours as they are. The movie and game settings are not touched.
    if (ModeAttribute* target = services_.products->currentModeAttribute()) target->syncSettings.brightness = x;
}

}  // namespace luxa::engine
