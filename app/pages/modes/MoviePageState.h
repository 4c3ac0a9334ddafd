#pragma once
// The movie page's rules: showing it puts the current device (or the linked
// group) into "MOVIE"; the user picks the film's aspect (16:9, 21:9, 4:3), which
// chooses the capture layout. The aspect lives per device in its movie settings,
// filled from the preferences on the first show for that device.

#include <array>

#include "model/Enums.h"
#include "model/PreferencesService.h"
#include "pages/modes/ModePageServices.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

struct MovieAspect {
    const char* label;
    model::ScreenCaptureColorModeEmun layout;
    int buttonWidth;  // design pixels; every button is 255 high
};

class MoviePageState final : public shell::BasePageState {
public:
    static constexpr int kButtonHeight = 255;
    static const std::array<MovieAspect, model::kMovieAspectCount>& aspects();

    MoviePageState(shell::LanguageState& language, Scheduler& scheduler, ModePageServices services);

    int aspectIndex() const { return aspectIndex_; }
    // A stored or passed index outside 0-2 becomes 0 (16:9) and is stored as 0.
    void selectMovieAspect(int index);

protected:
    void onShowPage() override;
    void onClosePage() override;

private:
    void loadMovieParams();

    ModePageServices services_;
    int aspectIndex_ = 0;
};

}  // namespace luxa::pages
