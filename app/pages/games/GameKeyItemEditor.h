#pragma once
// One binding's row on the game key page: the header with the key chips and the
// remove icon; opened, the pickers, colours, sliders and template buttons.

#include <QWidget>

#include "pages/games/GameKeyItemEditorState.h"
#include "shell/dialogs/DialogOwner.h"
#include "time/Scheduler.h"

namespace luxa::shell {
class LanguageState;
}  // namespace luxa::shell

namespace luxa::pages {

class GameKeyItemEditor final : public QWidget {
public:
    // `state` is the row's state, kept by the page under the binding's identity.
    GameKeyItemEditor(GameKeyItemEditorState& state, bool expanded, int index, shell::LanguageState& language,
                      const Clock& clock, shell::DialogService* dialogs, QWidget* parent = nullptr);

    void rebuild();

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    void pickColorTemplate();
    void pickKeyTemplate();

    GameKeyItemEditorState& state_;
    bool expanded_;
    int index_;
    shell::LanguageState& language_;
    const Clock& clock_;
    // The row's pick dialogs close with the row.
    shell::DialogOwner dialogs_;
};

}  // namespace luxa::pages
