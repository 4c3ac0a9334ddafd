/*
 * Writes a row's gestures into the binding record it points at, while the picked codes, the
 * selected chip and the slider values stay here beside it. Slider moves go towards the binding:
 * each sets one part of hsv_ and recolour() stores the resulting colour in the selected chip. Chip
 * taps, additions and removals go the other way, loadChipHsv() refilling hsv_ from the stored
 * colour, so the new selection has to be set before that call.
 */
#include "pages/games/GameKeyItemEditorState.h"

#include <algorithm>
#include <cmath>

#include "pages/editors/TemplateNames.h"

namespace luxa::pages {

GameKeyItemEditorState::GameKeyItemEditorState(model::GameKeyModel& binding, Callbacks callbacks)
    : binding_(&binding), callbacks_(std::move(callbacks)), codes_(binding.keys) {
    loadChipHsv();
}

bool GameKeyItemEditorState::tapHeader(bool expanded, int index) {
    const bool open = !expanded;
    // Opening row 3 reports 3; a tap on it while it is open reports -1.
    if (callbacks_.expand) callbacks_.expand(open ? index : -1);
    return open;
}

void GameKeyItemEditorState::tapRemove() {
    if (callbacks_.remove) callbacks_.remove();
}

void GameKeyItemEditorState::pickerChanged() {
    binding_->keys = codes_;
    changed();
}

void GameKeyItemEditorState::tapChip(int index) {
    selectedChip_ = index;
    loadChipHsv();
}

void GameKeyItemEditorState::addChip() {
    auto& colors = binding_->effect.colorRgbs;
    if (!chipRowOffersAdd(colors.size())) return;
    colors.push_back(model::RgbColor::random());
    selectedChip_ = static_cast<int>(colors.size()) - 1;
    loadChipHsv();
}

void GameKeyItemEditorState::removeChip() {
    auto& colors = binding_->effect.colorRgbs;
    if (!chipRowOffersRemove(colors.size())) return;
    const auto at = static_cast<std::size_t>(std::clamp(selectedChip_, 0, static_cast<int>(colors.size()) - 1));
    colors.erase(colors.begin() + static_cast<std::ptrdiff_t>(at));
    // The chip before the removed one is selected next: taking out chip 2 selects 1, taking out
    // chip 0 keeps 0.
    selectedChip_ = std::max(0, static_cast<int>(at) - 1);
    loadChipHsv();
}

void GameKeyItemEditorState::hueMoved(double hue) {
    hsv_.hue = hue;
    recolour();
}

void GameKeyItemEditorState::hueEnded() { changed(); }

void GameKeyItemEditorState::saturationChanged(double saturation) {
    hsv_.saturation = saturation;
    recolour();
}

void GameKeyItemEditorState::valueChanged(double value) {
    hsv_.value = value;
    recolour();
}

void GameKeyItemEditorState::speedEnded(double x) {
    // The finite check comes first because NaN passes through clamp and has no defined conversion
    // to int; infinity also ends as 0, not 100. 72.9 is stored as 72 and 130 as 100.
    binding_->effect.speed = std::isfinite(x) ? static_cast<int>(std::clamp(x, 0.0, 100.0)) : 0;
    changed();
}

void GameKeyItemEditorState::pickColorTemplate(int position) {
    const auto& names = TemplateNames::colorTemplateNames();
    if (position < 0 || static_cast<std::size_t>(position) >= names.size()) return;
    binding_->effect.colorTemplate = names[static_cast<std::size_t>(position)];
    changed();
}

void GameKeyItemEditorState::pickKeyTemplate(int position) {
    const auto& names = TemplateNames::keyTemplateNames();
    if (position < 0 || static_cast<std::size_t>(position) >= names.size()) return;
    binding_->effect.effectTransform = names[static_cast<std::size_t>(position)];
    changed();
}

void GameKeyItemEditorState::loadChipHsv() { hsv_ = chipHsvAt(binding_->effect.colorRgbs, selectedChip_); }

void GameKeyItemEditorState::recolour() {
    auto& colors = binding_->effect.colorRgbs;
    // A hand-edited file may hold no colour: the edit becomes the one colour.
    if (colors.empty()) {
        colors.emplace_back();
        selectedChip_ = 0;
    }
    // An index outside the list falls back to chip 0, so the write below stays in range.
    if (selectedChip_ < 0 || static_cast<std::size_t>(selectedChip_) >= colors.size()) selectedChip_ = 0;
    colors[static_cast<std::size_t>(selectedChip_)] = model::RgbColor::fromHsv(hsv_.hue, hsv_.saturation, hsv_.value);
    changed();
}

void GameKeyItemEditorState::changed() {
    if (callbacks_.changed) callbacks_.changed();
}

}  // namespace luxa::pages
