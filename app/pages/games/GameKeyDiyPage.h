#pragma once
// The page that creates or changes one of the user's games: cover, name, the
// list of bindings (one open), add and save.

#include <map>
#include <memory>

#include "pages/games/GameKeyDiyPageState.h"
#include "pages/games/GameKeyItemEditorState.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/frame/PageFactory.h"

class QLineEdit;
class QVBoxLayout;

namespace luxa::pages {

class GameKeyDiyPage final : public shell::PageView {
public:
    // `ops` must outlive the page; `onPop` leaves it (saved or not).
    GameKeyDiyPage(shell::PageContext& context, GameModeOps* ops, model::GameModel game, bool isEdit, int index,
                   std::function<void(bool saved)> onPop, QWidget* parent = nullptr);

    GameKeyDiyPageState& diyState() { return static_cast<GameKeyDiyPageState&>(state()); }

protected:
    void rebuildView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFixedParts();
    void rebuildBindings();
    GameKeyItemEditorState& rowState(std::size_t index);
    void placeParts();

    shell::PageContext& context_;
    QWidget* cover_ = nullptr;
    QWidget* name_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QWidget* listBox_ = nullptr;
    QWidget* list_ = nullptr;
    QWidget* add_ = nullptr;
    QWidget* save_ = nullptr;
    std::map<int, std::unique_ptr<GameKeyItemEditorState>> rows_;
    shell::DialogOwner dialogs_;
};

}  // namespace luxa::pages
