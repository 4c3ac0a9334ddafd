/*
 * Holds the entry being edited and turns each control's report into a change of it, followed by a
 * view refresh, a throttled preview through ops_, or both. hsv_ mirrors the selected colour:
 * choosing a chip loads it from the entry, and a slider move writes it back. The editor controller
 * is installed when the page is shown and restored on close or destruction. Only save() hands the
 * entry over for storing.
 */
#include "pages/effects/EffectEditorPageState.h"

#include <algorithm>
#include <cmath>

#include "pages/editors/TemplateNames.h"

namespace luxa::pages {

namespace {
constexpr Millis kFirstPreviewDelay{50};
constexpr Millis kPreviewInterval{kEffectPreviewIntervalMs};
}  // namespace

EffectEditorPageState::EffectEditorPageState(const EffectTwin& twin, shell::LanguageState& language,
                                             Scheduler& scheduler, EffectModeOps* ops,
                                             model::KeyedThrottle& throttle, model::ModeEntry entry, bool isEdit,
                                             int coverIndex)
    : BasePageState(twin.editorStateName, language, scheduler),
      twin_(twin),
      ops_(ops),
      throttle_(throttle),
      entry_(std::move(entry)),
      isEdit_(isEdit),
      coverIndex_(coverIndex) {
    // The sliders open on the first colour, so a first slider move changes that
    // colour from what it is, not from red.
    followSelectedColor();
}

// Covers a state destroyed without onClosePage; after a normal close the flag is already cleared
// and nothing happens. A non-null ops_ must still be alive here.
EffectEditorPageState::~EffectEditorPageState() { restoreController(); }

void EffectEditorPageState::initStep() {
    enableBackButton();
    timers().afterReplacing("firstPreview", kFirstPreviewDelay, [this] { previewEntry(); });
}

void EffectEditorPageState::onShowPage() {
    // The flag keeps a repeated show from installing the controller twice.
    if (controllerInstalled_ || ops_ == nullptr) return;
    ops_->installEditorController();
    controllerInstalled_ = true;
}

// Nothing the editor put in place outlives it: its pending previews are already
// cancelled, and the music source gets its controller back.
void EffectEditorPageState::onClosePage() {
    // A cancelled timer never clears this flag, and while it is set previewEntry returns at once.
    previewPending_ = false;
    restoreController();
}

void EffectEditorPageState::restoreController() {
    if (!controllerInstalled_ || ops_ == nullptr) return;
    controllerInstalled_ = false;
    ops_->restoreEditorController();
}

void EffectEditorPageState::followSelectedColor() { hsv_ = chipHsvAt(entry_.colors, selected_); }

// The colour is derived from hsv_ and never read back after a move. With value at 0 the entry
// holds black, yet hsv_ keeps its hue, so raising the value brings the same hue back.
void EffectEditorPageState::writeSelectedColor() {
    if (selected_ < 0 || static_cast<std::size_t>(selected_) >= entry_.colors.size()) return;
    entry_.colors[static_cast<std::size_t>(selected_)] =
        model::RgbColor::fromHsv(hsv_.hue, hsv_.saturation, hsv_.value);
}

void EffectEditorPageState::tapChip(int index) {
    selected_ = index;
    followSelectedColor();
    refreshIfMounted();
}

void EffectEditorPageState::addColor() {
    if (!chipRowOffersAdd(entry_.colors.size())) return;
    entry_.colors.push_back(model::RgbColor::random());
    selected_ = static_cast<int>(entry_.colors.size()) - 1;
    followSelectedColor();
    refreshIfMounted();
}

void EffectEditorPageState::removeColor() {
    if (!chipRowOffersRemove(entry_.colors.size())) return;
    if (selected_ >= 0 && static_cast<std::size_t>(selected_) < entry_.colors.size()) {
        entry_.colors.erase(entry_.colors.begin() + selected_);
    }
    // The selection moves to the left neighbour: removing position 2 selects 1. Removing position
    // 0 keeps 0, which is then the former second colour.
    selected_ = std::max(0, selected_ - 1);
    followSelectedColor();
    refreshIfMounted();
}

void EffectEditorPageState::moveHue(double hue) {
    hsv_.hue = hue;
    // Written before the refresh and the preview, as both read the entry.
    writeSelectedColor();
    refreshIfMounted();
    previewEntry();
}

void EffectEditorPageState::endHue(double hue) {
    hsv_.hue = hue;
    writeSelectedColor();
    previewEntry();
}

void EffectEditorPageState::moveSaturation(double saturation) {
    hsv_.saturation = saturation;
    writeSelectedColor();
    refreshIfMounted();
    previewEntry();
}

void EffectEditorPageState::moveValue(double value) {
    hsv_.value = value;
    writeSelectedColor();
    refreshIfMounted();
    previewEntry();
}

void EffectEditorPageState::endSpeed(double speed) {
    // The slider runs 0 to 100; a value outside (or not a number) is kept inside.
    const double bounded = std::isfinite(speed) ? std::clamp(speed, 0.0, 100.0) : entry_.speed;
    // The cast drops the fraction, so 42.9 is stored as 42. It must follow the bounding, because
    // converting a double outside the range of int is undefined.
    entry_.speed = static_cast<int>(bounded);
    refreshIfMounted();
    previewEntry();
}

void EffectEditorPageState::pickColorTemplate(int position) {
    const auto& names = TemplateNames::colorTemplateNames();
    // A position outside the list leaves the entry as it is.
    if (position < 0 || static_cast<std::size_t>(position) >= names.size()) return;
    entry_.colorTransform = names[static_cast<std::size_t>(position)];
    previewEntry();
}

void EffectEditorPageState::pickLightTemplate(int position) {
    const auto& names = twin_.lightTemplateNames();
    if (position < 0 || static_cast<std::size_t>(position) >= names.size()) return;
    entry_.effectTransform = names[static_cast<std::size_t>(position)];
    previewEntry();
}

void EffectEditorPageState::setName(const std::string& name) {
    entry_.name = name;
    refreshIfMounted();
}

// Applies the entry at once if the throttle lets it pass; otherwise one timer is set and later
// calls return early until it fires. The timer runs this method again, so a throttle that still
// refuses leads to another wait.
void EffectEditorPageState::previewEntry() {
    if (previewPending_) return;  // the pending preview shows the latest entry
    if (throttle_.tryPass(twin_.editorStateName, kEffectPreviewIntervalMs)) {
        previewNow();
        return;
    }
    previewPending_ = true;
    const MonotonicTime now = timers().scheduler().now();
    // The window ends one interval after this editor's last preview; when the
    // key was taken by another page of the same key, one interval from now.
    Millis wait = kPreviewInterval;
    if (lastPreview_ && now - *lastPreview_ < kPreviewInterval) {
        // With an interval of 100 ms and the last preview 30 ms ago, the wait is 70 ms. The cast
        // cuts a remainder of 0.4 ms to 0, which the minimum raises to 1 ms.
        wait = std::max(Millis{1}, std::chrono::duration_cast<Millis>(kPreviewInterval - (now - *lastPreview_)));
    }
    timers().afterReplacing("preview", wait, [this] {
        // Must be cleared before the call below, which would otherwise return on its first line.
        previewPending_ = false;
        previewEntry();
    });
}

void EffectEditorPageState::previewNow() {
    // Recorded even without ops_, because the throttle window has been used either way.
    lastPreview_ = timers().scheduler().now();
    if (ops_ == nullptr) return;
    ops_->applyEntry(entry_);
    ++previews_;
}

bool EffectEditorPageState::save() {
    // Missing ops_ counts as a failed save. The page then stays open with its entry and timers
    // untouched, so editing can go on.
    if (ops_ == nullptr || !ops_->saveEntry(entry_)) {
        if (hooks_.showError) hooks_.showError("effect_mode_error_save");
        return false;
    }
    // Cancelled before leaving, so no waiting preview fires after the save.
    timers().cancelAll();
    previewPending_ = false;
    setPopWithResult(true);
    refreshView(*this);
    if (hooks_.pop) hooks_.pop(true);
    return true;
}

void EffectEditorPageState::back() {
    timers().cancelAll();
    previewPending_ = false;
    if (hooks_.pop) hooks_.pop(false);
}

}  // namespace luxa::pages
