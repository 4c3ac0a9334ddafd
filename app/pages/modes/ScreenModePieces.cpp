/*
 * Supplies the choices behind the speed list and the computer picture, plus the timed blink of
 * that picture. chooseIllustration() reduces the selected product to a link flag and an overlay;
 * illustrationLayers() turns that choice into a stack of image files. IllustrationBlink holds an
 * opacity and a fade time that timer steps change, and tells the page to redraw through its
 * callback.
 */
#include "pages/modes/ScreenModePieces.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "model/PreferencesService.h"
#include "model/ProductManager.h"

namespace luxa::pages {

const std::array<SpeedOption, 3>& speedOptions() {
    static const std::array<SpeedOption, 3> options{{
        {model::kSpeedRates[0], "assets/images/slowest_speed.png", "syncSpeed_0"},
        {model::kSpeedRates[1], "assets/images/normal_speed.png", "syncSpeed_1"},
        {model::kSpeedRates[2], "assets/images/fast_speed.png", "syncSpeed_2"},
    }};
    return options;
}

std::optional<int> speedOptionIndexOf(double rate) {
    const auto& options = speedOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The match is exact, with no tolerance, so a stored rate that differs in its last bit
        // selects no option.
        if (options[i].rate == rate) return static_cast<int>(i);
    }
    return std::nullopt;
}

double clampSyncBrightness(double percent) {
    // std::clamp would hand a NaN straight back, since its comparisons are both false.
    if (std::isnan(percent)) return kMaxSyncBrightness;
    return std::clamp(percent, kMinSyncBrightness, kMaxSyncBrightness);
}

IllustrationChoice chooseIllustration(const model::ProductManager& products) {
    IllustrationChoice choice;
    if (products.selection().isLinkage) {
        choice.linkPicture = true;
        return choice;
    }
    const auto product = products.currentProduct();
    if (!product) return choice;
    if (product->type == model::kProductTypeZavel) {
        choice.overlay = IllustrationOverlay::lightBar;
        return choice;
    }
    const auto* manager = dynamic_cast<const model::ProductWirelessManagerModel*>(product.get());
    if (manager == nullptr || manager->wirelessDeviceList.empty()) return choice;
    std::set<int> types;
    for (const auto& subdevice : manager->wirelessDeviceList) {
        // Null entries are skipped, and the set counts types, not devices: three sub-devices of
        // one type leave one entry.
        if (subdevice) types.insert(subdevice->type);
    }
    // Past this test the set holds at most one type, so the two overlay checks cannot both match;
    // a type without a drawing leaves the plain picture.
    if (types.size() >= 2) {
        choice.linkPicture = true;
    } else if (types.contains(model::kProductTypeK5T)) {
        choice.overlay = IllustrationOverlay::k5t;
    } else if (types.contains(model::kProductTypeK8R)) {
        choice.overlay = IllustrationOverlay::k8r;
    }
    return choice;
}

namespace {

const char* setPrefix(IllustrationSet set) {
    switch (set) {
        case IllustrationSet::sync: return "sync";
        case IllustrationSet::game: return "game";
        case IllustrationSet::white: return "white";
    }
    return "sync";
}

const char* overlayName(IllustrationOverlay overlay) {
    switch (overlay) {
        case IllustrationOverlay::lightBar: return "nimra_zavel";
        case IllustrationOverlay::k5t: return "nimra_k5t";
        case IllustrationOverlay::k8r: return "nimra_k8r";
        case IllustrationOverlay::none: break;
    }
    return nullptr;
}

// The product drawings are a little shorter than the computer and sit 2 above
// its top, where their outline meets the computer's screen (the white page's
// drawings are aligned to the top).
constexpr int kOverlayHeight = 1069;
constexpr int kOverlayTop = -2;

}  // namespace

std::vector<IllustrationLayer> illustrationLayers(IllustrationSet set, const IllustrationChoice& choice,
                                                  bool blinking) {
    const std::string prefix = std::string("assets/images/") + setPrefix(set) + "_";
    const bool white = set == IllustrationSet::white;
    const bool dark = blinking && !white;
    std::vector<IllustrationLayer> layers;
    const std::string link = choice.linkPicture ? "_link" : "";
    // Example: a blinking sync page with the k5t overlay yields sync_computer_dark.jpg,
    // sync_computer.jpg, sync_nimra_k5t_dark.png and sync_nimra_k5t.png, of which the two without
    // "_dark" fade.
    if (dark) layers.push_back({prefix + "computer_dark" + link + ".jpg", 0, 1080, false, false});
    layers.push_back({prefix + "computer" + link + ".jpg", 0, 1080, white, !white});
    const char* overlay = overlayName(choice.overlay);
    if (choice.linkPicture || overlay == nullptr) return layers;
    const int top = white ? 0 : kOverlayTop;
    if (dark) layers.push_back({prefix + overlay + "_dark.png", top, kOverlayHeight, false, false});
    layers.push_back({prefix + overlay + ".png", top, kOverlayHeight, false, !white});
    return layers;
}

void IllustrationBlink::start(double restOpacity) {
    blinking_ = true;
    fadeMs_ = kBlinkFadeMs;
    // Rounded to 0 or 1 so that the flips go from one extreme to the other: a rest of 0.6 starts
    // at 1 and runs 0, 1, 0, 0.6, then still; 0.3 starts at 0 and runs 1, 0, 1, 0.3, then still.
    opacity_ = std::round(std::clamp(restOpacity, 0.0, 1.0));
    // A new blink replaces the steps of one still running.
    for (int i = 1; i < kSteps; ++i) {
        timers_.afterReplacing("illustrationBlink" + std::to_string(i), Millis{i * kStepMs},
                               [this, i, restOpacity] { step(i, restOpacity); });
    }
    // Step 0 runs here and not by timer, so the first flip and its callback happen before start()
    // returns.
    step(0, restOpacity);
}

void IllustrationBlink::stop() {
    blinking_ = false;
    fadeMs_ = kStillFadeMs;
    opacity_ = 1.0;
}

void IllustrationBlink::step(int index, double restOpacity) {
    if (index == kSteps - 2) {
        opacity_ = restOpacity;
    } else {
        opacity_ = 1.0 - opacity_;
    }
    // The last step ends the blink before the callback, so the redraw already finds the still
    // picture without dark layers.
    if (index == kSteps - 1) stop();
    if (changed_) changed_();
}

}  // namespace luxa::pages
