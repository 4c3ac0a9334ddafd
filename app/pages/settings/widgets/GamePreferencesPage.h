#pragma once
// The game preferences tab: the add button over the list of game executables,
// each with its icon, the auto game mode switch, the game and the music switch.

#include <string>
#include <vector>

#include "pages/settings/GamePreferencesState.h"
#include "shell/page/PageView.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace luxa::shell {
class AnimatedItemList;
class ToggleSwitch;
}

namespace luxa::pages {

class GamePreferencesPage final : public shell::PageView {
public:
    GamePreferencesPage(shell::PageContext& context, GamePreferencesParts parts, QWidget* parent = nullptr);

    GamePreferencesState& gameState() { return *state_; }
    shell::AnimatedItemList* list() const { return list_; }

protected:
    void rebuildView() override;

private:
    struct EntryView {
        std::string exeName;
        shell::ToggleSwitch* autoGame = nullptr;
        shell::ToggleSwitch* musicSync = nullptr;
        QComboBox* game = nullptr;
        QLabel* autoText = nullptr;
        QLabel* audio = nullptr;
    };
    QWidget* entryView(std::size_t index);
    void fillGames(QComboBox& box, int gameModeId) const;

    GamePreferencesState* state_;
    shell::AnimatedItemList* list_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QPushButton* add_ = nullptr;
    std::vector<EntryView> entries_;
};

}  // namespace luxa::pages
