#pragma once
// The white page's rules: the current device (or the linked group) becomes a
// white lamp, cool, natural or warm at a brightness of 0.1-1, sent as one colour
// on every LED 500 ms after the page is shown and at every change.

#include <array>
#include <vector>

#include "model/RgbColor.h"
#include "pages/modes/ModePageServices.h"
#include "pages/modes/ScreenModePieces.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

struct WhitePreset {
    const char* labelKey;
    const char* icon;
    model::RgbColor color;  // full-value colour of the white
};

class WhitePageState final : public shell::BasePageState {
public:
    static constexpr Millis kSendDelay{500};
    static constexpr double kMinBrightness = model::kMinWhiteBrightness;
    static constexpr double kMaxBrightness = model::kMaxWhiteBrightness;
    static const std::array<WhitePreset, model::kWhiteToneCount>& presets();

    WhitePageState(shell::LanguageState& language, Scheduler& scheduler, ModePageServices services);

    int presetIndex() const { return presetIndex_; }
    double brightness() const { return brightness_; }
    const IllustrationChoice& illustration() const { return illustration_; }
    std::vector<IllustrationLayer> pictureLayers() const {
        return illustrationLayers(IllustrationSet::white, illustration_, false);
    }
    // The colour every LED gets.
    model::RgbColor ledColor() const;

    // An index outside 0-2 becomes 0; the choice is stored.
    void selectWhitePreset(int index, bool send);
    // Not stored (the slider stores at the end of a drag).
    void setWhiteBrightness(double brightness, bool send);
    void endBrightnessDrag(double brightness);
    void sendWhite();

protected:
    void initStep() override;
    void onShowPage() override;

private:
    ModePageServices services_;
    int presetIndex_ = 0;
    double brightness_ = kMaxBrightness;
    IllustrationChoice illustration_;
};

}  // namespace luxa::pages
