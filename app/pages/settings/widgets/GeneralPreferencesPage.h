/*
 * Declares a page whose cards are built once by the constructor and afterwards only refreshed by
 * rebuildView from the state.
 */
#pragma once
// The general preferences tab: the language card, the application behaviour
// card, the background lighting card and the reset button.

#include <array>
#include <memory>

#include "pages/settings/GeneralPreferencesState.h"
#include "shell/page/PageView.h"

class QLabel;

namespace luxa::shell {
class AnimatedItemList;
class DropdownSelector;
class ToggleSwitch;
}  // namespace luxa::shell

namespace luxa::pages {

class GeneralPreferencesPage final : public shell::PageView {
public:
    GeneralPreferencesPage(shell::PageContext& context, GeneralPreferencesParts parts, QWidget* parent = nullptr);

    GeneralPreferencesState& generalState() { return *state_; }
    // The index is not checked, so row must be a value below kGeneralSwitchCount.
    shell::ToggleSwitch* switchOf(GeneralSwitch row) const { return switches_[static_cast<std::size_t>(row)]; }

protected:
    void rebuildView() override;

private:
    QWidget* languageCard();
    QWidget* behaviourCard();
    QWidget* backgroundCard();
    QWidget* switchRow(QWidget* parent, GeneralSwitch row, QWidget* text, double textWidth, double height);

    // Points at the state handed to the PageView base; not a separate object.
    GeneralPreferencesState* state_ = nullptr;
    shell::AnimatedItemList* list_ = nullptr;
    shell::DropdownSelector* languages_ = nullptr;
    // Both arrays are indexed by GeneralSwitch value and start out null; the card methods fill
    // them.
    std::array<shell::ToggleSwitch*, kGeneralSwitchCount> switches_{};
    std::array<QLabel*, kGeneralSwitchCount> rowTexts_{};
    QLabel* languageTitle_ = nullptr;
    QLabel* languageHint_ = nullptr;
    QLabel* behaviourTitle_ = nullptr;
    QLabel* backgroundTitle_ = nullptr;
    QLabel* backgroundText_ = nullptr;
    // Held as a QWidget, so rebuildView casts it to QPushButton before setting its text.
    QWidget* reset_ = nullptr;
};

}  // namespace luxa::pages
