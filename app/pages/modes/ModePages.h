#pragma once
// The colour, sync, movie and white pages as widgets: each draws its state and
// forwards input to it.

#include <QWidget>

#include <optional>
#include <vector>

#include "pages/modes/ColorLightView.h"
#include "pages/modes/ColorPageState.h"
#include "pages/modes/ModeControls.h"
#include "pages/modes/ModeIllustrationView.h"
#include "pages/modes/PresetSwatch.h"
#include "pages/modes/MoviePageState.h"
#include "pages/modes/SyncPageState.h"
#include "pages/modes/WhitePageState.h"
#include "shell/controls/KeyedListItems.h"
#include "shell/controls/SpeedPicker.h"
#include "shell/controls/ToggleSwitch.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/frame/PageFactory.h"

class QLabel;
class QHBoxLayout;
class QGridLayout;
class QScrollArea;
class QVBoxLayout;

namespace luxa::shell {
class AnimatedItemList;
class MySlider;
}  // namespace luxa::shell

namespace luxa::pages {

class ColorPage final : public shell::PageView {
public:
    ColorPage(shell::PageContext& context, QWidget* parent);
    ColorPageState& colorState() { return static_cast<ColorPageState&>(state()); }
    ColorLightView& outline() { return *outline_; }
    RoundButton* hueSwatch(int index) { return swatches_.at(static_cast<std::size_t>(index)); }
    shell::AnimatedItemList* presetList() { return presetList_; }
    QAbstractButton* addButton() { return addButton_; }
    // The name dialog's confirm: saves under the typed name (used by the dialog).
    void confirmNewPreset(const std::string& name);

protected:
    void rebuildView() override;

private:
    void openNameDialog();
    // The preset swatches follow the state's presets: in place while the
    // same presets stand in the same order, else the list is made anew.
    void showPresets();
    void reloadPresetList();
    void playPresetRemoval(int index);

    ColorLightView* outline_ = nullptr;
    QAbstractButton* ledSelectAll_ = nullptr;
    QAbstractButton* wirelessSelectAll_ = nullptr;
    QWidget* wirelessBox_ = nullptr;
    QScrollArea* wirelessScroll_ = nullptr;
    QGridLayout* wirelessGrid_ = nullptr;
    int wirelessLayout_ = -1;  // 1 the two-column grid, 0 the row, -1 not laid out yet
    std::vector<WirelessProductTile*> tiles_;
    std::vector<RoundButton*> swatches_;
    shell::AnimatedItemList* presetList_ = nullptr;
    // The swatches of presetList_, from the moment it is made.
    std::optional<shell::KeyedListItems<PresetSwatch, model::ColorPreset>> presetSwatches_;
    QWidget* saveDelete_ = nullptr;
    QAbstractButton* addButton_ = nullptr;
    shell::MySlider* saturation_ = nullptr;
    shell::MySlider* value_ = nullptr;
    // Last: the name dialog closes before the page it saves into goes.
    shell::DialogOwner dialogs_;
};

class SyncPage final : public shell::PageView {
public:
    SyncPage(shell::PageContext& context, QWidget* parent);
    SyncPageState& syncState() { return static_cast<SyncPageState&>(state()); }
    shell::SpeedPicker& speedPicker() { return *speeds_; }
    shell::ToggleSwitch& musicSwitch() { return *switch_; }

protected:
    void rebuildView() override;

private:
    ModeIllustrationView* picture_ = nullptr;
    shell::SpeedPicker* speeds_ = nullptr;
    shell::ToggleSwitch* switch_ = nullptr;
    QLabel* switchTitle_ = nullptr;
    QLabel* switchNote_ = nullptr;
    shell::MySlider* slider_ = nullptr;
};

class MoviePage final : public shell::PageView {
public:
    MoviePage(shell::PageContext& context, QWidget* parent);
    MoviePageState& movieState() { return static_cast<MoviePageState&>(state()); }
    QAbstractButton* aspectButton(int index) { return buttons_.at(static_cast<std::size_t>(index)); }

protected:
    void rebuildView() override;

private:
    std::vector<QAbstractButton*> buttons_;
};

class WhitePage final : public shell::PageView {
public:
    WhitePage(shell::PageContext& context, QWidget* parent);
    WhitePageState& whiteState() { return static_cast<WhitePageState&>(state()); }
    RoundButton* presetButton(int index) { return buttons_.at(static_cast<std::size_t>(index)); }

protected:
    void rebuildView() override;

private:
    void placePicture();

    ModeIllustrationView* picture_ = nullptr;
    std::vector<RoundButton*> buttons_;
    std::vector<QLabel*> labels_;
    shell::MySlider* slider_ = nullptr;
};

}  // namespace luxa::pages
