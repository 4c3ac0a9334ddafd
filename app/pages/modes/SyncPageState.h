#pragma once
// The sync page's rules: showing it puts the current device (or the linked
// group) into "SYNC" with the grid layout; the user picks a transition speed, a
// brightness of 10-100 % and music sync. The values live per device in the
// sync settings of its mode attribute, filled from the preferences on the first
// show for that device; the preferences keep the last values chosen anywhere.

#include <functional>

#include "pages/modes/ModePageServices.h"
#include "pages/modes/MusicSyncSwitchState.h"
#include "pages/modes/ScreenModePieces.h"
#include "shell/page/BasePageState.h"

namespace luxa::model {
struct ScreenModeSettings;
}

namespace luxa::pages {

class SyncPageState final : public shell::BasePageState {
public:
    static constexpr Millis kInitDelay{5};

    SyncPageState(shell::LanguageState& language, Scheduler& scheduler, ModePageServices services);

    // The speed column slides in on every visit; the first one's slide-in comes
    // once the page has been set up.
    void setReplaySpeedListAnimation(std::function<void()> replay) { replaySpeedList_ = std::move(replay); }
    bool initialising() const { return initialising_; }

    double speed() const { return speed_; }
    std::optional<int> selectedSpeedIndex() const { return speedOptionIndexOf(speed_); }
    double brightnessPercent() const { return brightnessPercent_; }
    double brightnessFraction() const { return brightnessFraction_; }
    const MusicSyncSwitchState& musicSync() const { return musicSync_; }
    const IllustrationBlink& blink() const { return blink_; }
    const IllustrationChoice& illustration() const { return illustration_; }
    // The picture stack as it stands now (dark pictures while it blinks).
    std::vector<IllustrationLayer> pictureLayers() const {
        return illustrationLayers(IllustrationSet::sync, illustration_, blink_.blinking());
    }

    void onSyncSpeedSelected(int optionIndex);
    // A slider move: the engine follows; nothing is stored.
    void onSyncBrightnessChanged(double percent);
    // The end of a drag: as a move, then the percent is stored.
    void onSyncBrightnessChangeEnd(double percent);
    void onSyncMusicSwitch(bool on);

protected:
    void initStep() override;
    void onShowPage() override;
    void onClosePage() override;

private:
    void loadSyncParams();
    model::ScreenModeSettings* currentSettings() const;
    void setBrightness(double percent);

    ModePageServices services_;
    std::function<void()> replaySpeedList_;
    bool initialising_ = true;
    // Not a page step: the end of the initialising phase comes even when the
    // page closes within it.
    ScopedTimer initTimer_;
    double speed_ = model::kDefaultSpeedRate;
    double brightnessPercent_ = kMaxSyncBrightness;
    double brightnessFraction_ = 1.0;
    MusicSyncSwitchState musicSync_;
    IllustrationBlink blink_;
    IllustrationChoice illustration_;
};

}  // namespace luxa::pages
