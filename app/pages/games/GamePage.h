#pragma once
// The game mode page: the game list with the add card and the edit and delete
// buttons of the user's games, the speed row, the music switch, the computer
// picture and the administrator tip. The game key page opens over it (a page
// overlay) and hands back whether it saved.

#include <memory>

#include "pages/games/GameModeOps.h"
#include "pages/games/GamePageState.h"
#include "pages/modes/ModeIllustrationView.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/PageOverlay.h"

class QLabel;
class QScrollArea;

namespace luxa::pages {

class GameKeyDiyPage;

class GamePage final : public shell::PageView {
public:
    // `ops`: the program's game operations when null.
    GamePage(shell::PageContext& context, std::unique_ptr<GameModeOps> ops = {}, QWidget* parent = nullptr);
    ~GamePage() override;

    GamePageState& gameState() { return static_cast<GamePageState&>(state()); }
    GameKeyDiyPage* openEditor() const;

protected:
    void rebuildView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openGameKeyEditor(const model::GameModel& game, bool isEdit, int index);
    void openRootTip();
    void showMessage(const std::string& key);
    QWidget* buildGameColumn();
    QWidget* buildSpeedRow();
    QWidget* buildMusicBlock();
    QWidget* buildEditAndDelete();
    void rebuildParts();

    shell::PageContext& context_;
    std::unique_ptr<GameModeOps> ops_;
    ModeIllustrationView* illustration_ = nullptr;
    QWidget* question_ = nullptr;
    QWidget* gameColumn_ = nullptr;
    QScrollArea* gameScroll_ = nullptr;
    QWidget* speedRow_ = nullptr;
    QWidget* musicBlock_ = nullptr;
    QWidget* editDelete_ = nullptr;
    // After the operations: the open game key page's state refers to them.
    shell::PageOverlay editor_{*this};
    // Last: its dialogs close before anything they call into goes.
    shell::DialogOwner dialogs_;
};

}  // namespace luxa::pages
