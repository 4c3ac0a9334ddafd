#pragma once
// The rules of the music and scene editors: the edited entry's name, colours,
// templates and speed, the sliders' hue, saturation and value, the live preview
// on the lights, save and back. The twin's table decides where the two differ.

#include <functional>
#include <optional>
#include <string>

#include "model/KeyedThrottle.h"
#include "pages/editors/ColorChipRules.h"
#include "pages/effects/EffectModeOps.h"
#include "pages/effects/EffectTwins.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

inline constexpr int kEffectPreviewIntervalMs = 100;

class EffectEditorPageState final : public shell::BasePageState {
public:
    struct ViewHooks {
        // The error dialog with the translation key of its message.
        std::function<void(const std::string& messageKey)> showError;
        // Leaves the editor; `saved` is handed back to the list.
        std::function<void(bool saved)> pop;
    };

    // The route's arguments are taken here, before anything can be tapped.
    // `throttle` is the thread's keyed throttle (the scene key is shared with
    // the light-bar page); it must outlive the state.
    EffectEditorPageState(const EffectTwin& twin, shell::LanguageState& language, Scheduler& scheduler,
                          EffectModeOps* ops, model::KeyedThrottle& throttle, model::ModeEntry entry, bool isEdit,
                          int coverIndex);
    ~EffectEditorPageState() override;

    void setViewHooks(ViewHooks hooks) { hooks_ = std::move(hooks); }

    const EffectTwin& twin() const { return twin_; }
    const model::ModeEntry& entry() const { return entry_; }
    bool isEdit() const { return isEdit_; }
    int coverIndex() const { return coverIndex_; }
    int selectedColor() const { return selected_; }
    const ChipHsv& hsv() const { return hsv_; }
    int previews() const { return previews_; }

    // --- edits (each as its row in the editor's table) ---
    void tapChip(int index);
    void addColor();
    void removeColor();
    void moveHue(double hue);
    void endHue(double hue);
    void moveSaturation(double saturation);
    void moveValue(double value);
    void endSpeed(double speed);
    void pickColorTemplate(int position);
    void pickLightTemplate(int position);
    void setName(const std::string& name);

    // The live preview: at most one per 100 ms under the twin's throttle key; a
    // change inside the window is shown when the window ends, so the last one
    // always reaches the lights.
    void previewEntry();
    // Stores and leaves; false (the editor stays) when the store could not be written.
    bool save();
    void back();

protected:
    void initStep() override;
    void onShowPage() override;
    void onClosePage() override;

private:
    void followSelectedColor();
    void writeSelectedColor();
    void previewNow();
    void restoreController();

    const EffectTwin& twin_;
    EffectModeOps* ops_;
    model::KeyedThrottle& throttle_;
    ViewHooks hooks_;
    model::ModeEntry entry_;
    bool isEdit_;
    int coverIndex_;
    int selected_ = 0;
    ChipHsv hsv_;
    bool controllerInstalled_ = false;
    bool previewPending_ = false;
    std::optional<MonotonicTime> lastPreview_;
    int previews_ = 0;
};

}  // namespace luxa::pages
