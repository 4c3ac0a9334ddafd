#pragma once
// The editing rules of one key binding: the picked codes both pickers share, the
// selected colour chip and the hue, saturation and value the sliders show. The
// binding stays the page's record; the page hands it in on every build (the
// record may move in the page's list) and hears of changes through callbacks.

#include <functional>
#include <vector>

#include "model/ModeEntry.h"
#include "pages/editors/ColorChipRules.h"

namespace luxa::pages {

class GameKeyItemEditorState {
public:
    struct Callbacks {
        std::function<void()> changed;       // keys, colours, templates or speed changed
        std::function<void(int)> expand;     // the row's index when opened, -1 when closed
        std::function<void()> remove;
    };

    // Copies the stored keys and loads chip 0's colour at once, so the pickers
    // and sliders show the binding from the first frame.
    GameKeyItemEditorState(model::GameKeyModel& binding, Callbacks callbacks);

    void attach(model::GameKeyModel& binding) { binding_ = &binding; }
    const model::GameKeyModel& binding() const { return *binding_; }

    const std::vector<int>& pickedCodes() const { return codes_; }
    std::vector<int>& pickedCodes() { return codes_; }
    int selectedChip() const { return selectedChip_; }
    const ChipHsv& hsv() const { return hsv_; }

    // Header tap: flips `expanded` and reports the new open row.
    bool tapHeader(bool expanded, int index);
    void tapRemove();
    // Either picker changed the shared list: the binding takes a copy.
    void pickerChanged();
    void tapChip(int index);
    void addChip();
    void removeChip();
    void hueMoved(double hue);
    void hueEnded();
    void saturationChanged(double saturation);
    void valueChanged(double value);
    // The speed thumb was let go at x (0-100, truncated).
    void speedEnded(double x);
    void pickColorTemplate(int position);
    void pickKeyTemplate(int position);

private:
    void loadChipHsv();
    void recolour();
    void changed();

    model::GameKeyModel* binding_;
    Callbacks callbacks_;
    std::vector<int> codes_;
    int selectedChip_ = 0;
    ChipHsv hsv_;
};

}  // namespace luxa::pages
