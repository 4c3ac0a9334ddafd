#pragma once
// The music and scene editors: cover, name, colour chips, hue, saturation, value
// and speed sliders, the two template buttons and save, over a dark page with
// the back button.

#include <functional>

#include "model/KeyedThrottle.h"
#include "pages/effects/EffectEditorPageState.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/frame/PageFactory.h"

class QLineEdit;

namespace luxa::pages {

class EffectColourCover;

class EffectEditorPage final : public shell::PageView {
public:
    // `ops` and `throttle` must outlive the page; `onPop` leaves it (saved or
    // not); without one, a save pops the page off the stack it was pushed on.
    EffectEditorPage(const EffectTwin& twin, shell::PageContext& context, EffectModeOps* ops,
                     model::KeyedThrottle& throttle, model::ModeEntry entry, bool isEdit, int index,
                     std::function<void(bool saved)> onPop, QWidget* parent = nullptr);

    EffectEditorPageState& editorState() { return static_cast<EffectEditorPageState&>(state()); }

protected:
    void rebuildView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFixedParts();
    QWidget* buildChipRow();
    QWidget* buildSliders();
    bool sliderIsDragged() const;
    void pickColorTemplate();
    void pickLightTemplate();
    void placeParts();

    const EffectTwin& twin_;
    shell::PageContext& context_;
    QWidget* cover_ = nullptr;
    EffectColourCover* colourCover_ = nullptr;
    QWidget* name_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QWidget* chipRow_ = nullptr;
    QWidget* sliders_ = nullptr;
    QWidget* templateButtons_ = nullptr;
    QWidget* save_ = nullptr;
    // Last: its dialogs close before anything they call into goes.
    shell::DialogOwner dialogs_;
};

}  // namespace luxa::pages
