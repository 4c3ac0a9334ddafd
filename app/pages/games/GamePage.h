#pragma once
// The game mode page: the game list with the add card and the edit and delete
// buttons of the user's games, the speed row, the music switch, the computer
// picture and the administrator tip. The game key page opens over it (a page
// overlay) and hands back whether it saved.

#include <memory>
#include <optional>

#include "pages/games/GameModeOps.h"
#include "pages/games/GamePageState.h"
#include "pages/modes/ModeIllustrationView.h"
#include "shell/controls/KeyedListItems.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/PageOverlay.h"

class QLabel;

namespace luxa::shell {
class AnimatedItemList;
class ToggleSwitch;
}  // namespace luxa::shell

namespace luxa::pages {

class GameKeyDiyPage;

class GamePage final : public shell::PageView {
public:
    // `ops`: the program's game operations when null.
    GamePage(shell::PageContext& context, std::unique_ptr<GameModeOps> ops = {}, QWidget* parent = nullptr);
    ~GamePage() override;

    GamePageState& gameState() { return static_cast<GamePageState&>(state()); }
    GameKeyDiyPage* openEditor() const;
    shell::AnimatedItemList* gameList() const { return gameList_; }

protected:
    void rebuildView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openGameKeyEditor(const model::GameModel& game, bool isEdit, int index);
    void openRootTip();
    void showMessage(const std::string& key);
    void buildGameColumn();
    // The game items follow the state's games: in place while the same games
    // stand in the same order, else the list is made anew.
    void showGames();
    void reloadGameList();
    void playGameRemoval(int index);
    void scrollToSelectedGame();
    QWidget* buildSpeedRow();
    void buildMusicBlock();
    void showMusicBlock();
    QWidget* buildEditAndDelete();
    void rebuildParts();

    class GameItem;

    shell::PageContext& context_;
    std::unique_ptr<GameModeOps> ops_;
    ModeIllustrationView* illustration_ = nullptr;
    QWidget* question_ = nullptr;
    QWidget* gameColumn_ = nullptr;
    shell::AnimatedItemList* gameList_ = nullptr;
    QWidget* addGame_ = nullptr;
    // The items of gameList_, from the moment it is made.
    std::optional<shell::KeyedListItems<GameItem, model::GameModel>> gameItems_;
    int revealedGame_ = -1;  // the selection last scrolled into view
    QWidget* speedRow_ = nullptr;
    QWidget* musicBlock_ = nullptr;
    shell::ToggleSwitch* musicSwitch_ = nullptr;
    QLabel* musicTitle_ = nullptr;
    QLabel* musicNote_ = nullptr;
    QWidget* editDelete_ = nullptr;
    // After the operations: the open game key page's state refers to them.
    shell::PageOverlay editor_{*this};
    // Last: its dialogs close before anything they call into goes.
    shell::DialogOwner dialogs_;
};

}  // namespace luxa::pages
