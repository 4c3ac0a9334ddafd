/*
 * Keeps the sync page's speed, brightness and music sync in step between the current device's
 * settings, the stored preferences and the screen engine. Showing the page loads the values, then
 * sets the mode and grid layout and restarts the sources; closing it stops the blink and the
 * engine's features. The user handlers update the page's own copy, pass the value on and redraw. A
 * service may be absent, and its part is then skipped.
 */
#include "pages/modes/SyncPageState.h"

#include <cmath>

#include "engine/router/SyncMovieGameModeController.h"
#include "model/ModeAttribute.h"
#include "model/ProductManager.h"

namespace luxa::pages {

SyncPageState::SyncPageState(shell::LanguageState& language, Scheduler& scheduler, ModePageServices services)
    : BasePageState("SyncPageState", language, scheduler),
      services_(services),
      musicSync_(
          [this](bool on) {
              auto* prefs = services_.preferences();
              if (prefs == nullptr) return on;
              prefs->saveIsSyncMusic(on);
              // When the save is not confirmed, the result is what the preferences report, not
              // what was asked for; without preferences the requested value stands.
              return prefs->store().confirmSaved() ? on : prefs->getIsSyncMusic();
          },
          [this](bool on) {
              if (auto* controller = services_.syncMovieGame()) controller->setMusicSync(model::kModeSync, on);
          }),
      blink_(timers(), [this] { refreshIfMounted(); }) {}

void SyncPageState::initStep() {
    auto* prefs = services_.preferences();
    if (prefs != nullptr) {
        setBrightness(prefs->getSyncLightRate());
        musicSync_.show(prefs->getIsSyncMusic());
        speed_ = prefs->getSyncSpeed();
    }
    initTimer_ = ScopedTimer(timers().scheduler(), timers().scheduler().after(kInitDelay, [this] {
        if (replaySpeedList_) replaySpeedList_();
        initialising_ = false;
    }));
}

void SyncPageState::onShowPage() {
    // The first visit's slide-in is the set-up's.
    if (!initialising_ && replaySpeedList_) replaySpeedList_();
    // The stored values go into the device's settings first, so the sources
    // below already see its music sync.
    loadSyncParams();
    if (auto* controller = services_.syncMovieGame()) {
        controller->setModeKey(model::kModeSync);
        controller->setCaptureLayout(model::kModeSync, model::ScreenCaptureColorModeEmun::multiGrid);
        // Comes last, so the restart happens with the mode key and the grid layout already set.
        controller->restartSources();
    }
    if (services_.products() != nullptr) illustration_ = chooseIllustration(*services_.products());
    refreshIfMounted();
}

void SyncPageState::onClosePage() {
    blink_.stop();
    if (auto* controller = services_.syncMovieGame()) controller->stopFeatures();
}

// The pointer leads into the current device's attribute, so callers fetch it anew and do not keep
// it: the selection may have changed since. Null when there is no current attribute.
model::ScreenModeSettings* SyncPageState::currentSettings() const {
    if (services_.products() == nullptr) return nullptr;
    model::ModeAttribute* attribute = services_.products()->currentModeAttribute();
    return attribute != nullptr ? &attribute->syncSettings : nullptr;
}

void SyncPageState::setBrightness(double percent) {
    brightnessPercent_ = clampSyncBrightness(percent);
    brightnessFraction_ = brightnessPercent_ / 100.0;
}

void SyncPageState::loadSyncParams() {
    model::ScreenModeSettings* settings = currentSettings();
    // A clear flag means this device already has its own values; a set one lets the preferences
    // fill them once and is cleared below. Device settings hold a fraction, the page a percent:
    // 0.75 becomes 75.
    if (settings != nullptr && !settings->reloadFromConfig) {
        musicSync_.show(settings->musicSync);
        setBrightness(settings->brightness * 100.0);
        speed_ = settings->smoothing;
    } else {
        if (auto* prefs = services_.preferences()) {
            musicSync_.show(prefs->getIsSyncMusic());
            setBrightness(prefs->getSyncLightRate());
            speed_ = prefs->getSyncSpeed();
        }
        if (settings != nullptr) {
            settings->reloadFromConfig = false;
            settings->musicSync = musicSync_.on();
            // Taken from the clamped member, not from the preference: a stored 5 becomes 10
            // percent and reaches the device as 0.1.
            settings->brightness = brightnessFraction_;
            settings->smoothing = speed_;
        }
    }
}

void SyncPageState::onSyncSpeedSelected(int optionIndex) {
    const auto& options = speedOptions();
    if (optionIndex < 0 || static_cast<std::size_t>(optionIndex) >= options.size()) return;
    const double rate = options[static_cast<std::size_t>(optionIndex)].rate;
    if (auto* prefs = services_.preferences()) prefs->saveSyncSpeed(rate);
    if (auto* settings = currentSettings()) settings->smoothing = rate;
    speed_ = rate;
    refreshIfMounted();
}

void SyncPageState::onSyncBrightnessChanged(double percent) {
    setBrightness(percent);
    if (auto* controller = services_.syncMovieGame()) controller->setSyncBrightness(brightnessFraction_);
    refreshIfMounted();
}

void SyncPageState::onSyncBrightnessChangeEnd(double percent) {
    onSyncBrightnessChanged(percent);
    // A drag ending at 74.9 stores 74, while the page and the engine are given 0.749.
    if (auto* prefs = services_.preferences()) prefs->saveSyncLightRate(static_cast<int>(std::trunc(brightnessPercent_)));
}

void SyncPageState::onSyncMusicSwitch(bool on) {
    musicSync_.toggle(on);
    // The slider's brightness is the blink's rest opacity: at 60 percent the fourth step shows the
    // upper picture at 0.6.
    blink_.start(brightnessFraction_);
    refreshIfMounted();
}

}  // namespace luxa::pages
