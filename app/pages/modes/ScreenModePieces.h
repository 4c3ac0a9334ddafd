#pragma once
// Pieces the screen-driven mode pages share (the sync page, and the game page,
// which reuses them unchanged): the three transition speeds, the brightness
// range of the sync slider, the choice of the computer picture and its overlay,
// and the blink of that picture when music sync is switched.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/PreferencesService.h"
#include "shell/page/PageTimers.h"

namespace luxa::model {
class ProductManager;
}  // namespace luxa::model

namespace luxa::pages {

struct SpeedOption {
    double rate = 0.0;     // smoothing factor of the mode's colour frames
    const char* icon = "";  // asset path
    const char* labelKey = "";
};

// Soft 0.95, normal 0.65, strong 0.1, in this order.
const std::array<SpeedOption, 3>& speedOptions();
// The option whose rate equals `rate` exactly, or none.
std::optional<int> speedOptionIndexOf(double rate);

// The sync brightness slider's range, in percent.
inline constexpr double kMinSyncBrightness = model::kMinSyncLightRate;
inline constexpr double kMaxSyncBrightness = model::kMaxSyncLightRate;
// Any stored or passed percent inside 10-100 (a NaN reads as 100).
double clampSyncBrightness(double percent);

// Which product picture goes over the computer picture.
enum class IllustrationOverlay { none, lightBar, k5t, k8r };

struct IllustrationChoice {
    bool linkPicture = false;  // the linked computer picture, no overlay
    IllustrationOverlay overlay = IllustrationOverlay::none;
};

// Linked: the link picture. A wireless manager whose sub-devices have two or more
// product types: the link picture. Otherwise the computer with the overlay of a
// light bar (type 9) or of the sub-devices (type 4 first, then type 8).
IllustrationChoice chooseIllustration(const model::ProductManager& products);

// Whose pictures: each mode page has its own drawing of the computer.
enum class IllustrationSet { sync, game, white };

// One picture of the stack, in design pixels of the 1600-wide picture box.
struct IllustrationLayer {
    std::string path;   // asset path
    int top = 0;
    int height = 1080;
    bool cover = false;  // fills the box, cropping; otherwise fits inside it
    bool fades = false;  // takes the blink's opacity; otherwise always opaque

    bool operator==(const IllustrationLayer&) const = default;
};

// The pictures of `choice`, back to front. While `blinking`, every picture
// that fades has its dark drawing beneath it, so the blink dims the computer
// and the product instead of fading them to black. The white page has no blink.
std::vector<IllustrationLayer> illustrationLayers(IllustrationSet set, const IllustrationChoice& choice,
                                                  bool blinking);

// The picture's blink when music sync is switched: five steps 500 ms apart that
// flip the upper layer's opacity, then back to the still picture. A switch while
// it blinks starts it again.
class IllustrationBlink {
public:
    static constexpr int kSteps = 5;
    static constexpr int kStepMs = 500;
    static constexpr int kStillFadeMs = 50;
    static constexpr int kBlinkFadeMs = 500;

    // `changed` is called after every step (the page redraws).
    IllustrationBlink(shell::PageTimers& timers, std::function<void()> changed)
        : timers_(timers), changed_(std::move(changed)) {}

    // `restOpacity` is the opacity the fourth step returns to (the brightness).
    void start(double restOpacity);
    // Back to the still picture (the page closed mid-blink).
    void stop();

    bool blinking() const { return blinking_; }
    double opacity() const { return blinking_ ? opacity_ : 1.0; }
    int fadeMs() const { return fadeMs_; }

private:
    void step(int index, double restOpacity);

    shell::PageTimers& timers_;
    std::function<void()> changed_;
    bool blinking_ = false;
    double opacity_ = 1.0;
    int fadeMs_ = kStillFadeMs;
};

}  // namespace luxa::pages
