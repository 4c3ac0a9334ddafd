/*
 * Turns one of three white tones and a brightness into a single colour and sends it for every LED
 * of the selected device. Showing the page stops running effects, sets the white mode and picks
 * the picture; a delayed timer then sends the colour. The setters bring their input into range and
 * send only when asked. The tone is stored at each choice, the brightness at the end of a drag.
 */
#include "pages/modes/WhitePageState.h"

#include <algorithm>
#include <cmath>

#include "device/colour/ColorOutput.h"
#include "engine/controllers/ModeControllers.h"
#include "engine/router/SyncMovieGameModeController.h"
#include "model/ModeAttribute.h"
#include "model/ProductManager.h"

namespace luxa::pages {

namespace {

double clampBrightness(double x) {
    // A NaN would pass through std::clamp unchanged, so it is turned into the maximum first.
    if (std::isnan(x)) return WhitePageState::kMaxBrightness;
    return std::clamp(x, WhitePageState::kMinBrightness, WhitePageState::kMaxBrightness);
}

int validPresetIndex(int index) {
    // The lower bound is tested first, so a negative index is never cast to a huge unsigned value.
    return index >= 0 && static_cast<std::size_t>(index) < WhitePageState::presets().size() ? index : 0;
}

}  // namespace

const std::array<WhitePreset, model::kWhiteToneCount>& WhitePageState::presets() {
    static const std::array<WhitePreset, model::kWhiteToneCount> list{{
        {"coolLight", "assets/images/cool_light.png", {230, 200, 255}},
        {"natural", "assets/images/white_light.png", {255, 220, 220}},
        {"warmLight", "assets/images/warm_light.png", {255, 120, 10}},
    }};
    return list;
}

WhitePageState::WhitePageState(shell::LanguageState& language, Scheduler& scheduler, ModePageServices services)
    : BasePageState("WhitePageState", language, scheduler), services_(services) {
    if (auto* prefs = services_.preferences()) {
        brightness_ = clampBrightness(prefs->getWhiteValueKey());
        presetIndex_ = validPresetIndex(prefs->getCoolWarmIndexKey());
    }
}

model::RgbColor WhitePageState::ledColor() const {
    // A copy of the table entry, so dimming it leaves the shared preset at its full value.
    model::RgbColor color = presets()[static_cast<std::size_t>(validPresetIndex(presetIndex_))].color;
    color.setBrightness(brightness_);
    return color;
}

void WhitePageState::initStep() {
    if (auto* prefs = services_.preferences()) brightness_ = clampBrightness(prefs->getWhiteValueKey());
}

void WhitePageState::onShowPage() {
    if (auto* controller = services_.colorMode()) {
        if (auto* effects = controller->services().effects) effects->stopCurrentEffects();
        controller->setModeKey(model::kModeWhite);
    }
    // No screen, audio or key source serves the white lamp: they pause.
    if (auto* sources = services_.syncMovieGame()) sources->restartSources();
    if (services_.products() != nullptr) illustration_ = chooseIllustration(*services_.products());
    // The shared name "send" makes a second show within 500 ms restart the wait. The callback
    // reads the members when it fires, so a tone or brightness picked meanwhile is the one sent.
    timers().afterReplacing("send", kSendDelay, [this] {
        // Both setters get false, so the three calls produce one send, not three.
        setWhiteBrightness(brightness_, false);
        selectWhitePreset(presetIndex_, false);
        sendWhite();
    });
    refreshIfMounted();
}

void WhitePageState::selectWhitePreset(int index, bool send) {
    presetIndex_ = validPresetIndex(index);
    if (auto* prefs = services_.preferences()) prefs->saveCoolWarmIndexKey(presetIndex_);
    if (send) sendWhite();
    refreshIfMounted();
}

void WhitePageState::setWhiteBrightness(double brightness, bool send) {
    brightness_ = clampBrightness(brightness);
    if (send) sendWhite();
    refreshIfMounted();
}

void WhitePageState::endBrightnessDrag(double brightness) {
    setWhiteBrightness(brightness, true);
    if (auto* prefs = services_.preferences()) prefs->saveWhiteValueKey(brightness_);
}

void WhitePageState::sendWhite() {
    if (services_.colorMode() == nullptr || services_.colorOutput() == nullptr || services_.products() == nullptr) return;
    // The LED count of the device selected now, not of the one at start.
    const int count = std::max(0, services_.products()->ledCount(services_.products()->currentDeviceId()));
    // A negative LED count was raised to 0 above, because cast to size_t it would ask for an
    // enormous vector. With 0 an empty list is still passed on.
    const std::vector<model::RgbColor> colors(static_cast<std::size_t>(count), ledColor());
    services_.colorOutput()->sendColorsToCurrentDevice(model::DeviceLightModelSendType::COMMON, colors, {}, false,
                                                     services_.products()->selection().isLinkage);
}

}  // namespace luxa::pages
