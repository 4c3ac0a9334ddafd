#pragma once
// The administrator tip: why the program needs to run elsewhere or elevated,
// the ways out in three illustrated steps, and a button that restarts it; and
// the game page's question dialog, which explains the same steps for game keys.


#include <functional>

#include "shell/dialogs/DialogModel.h"

namespace luxa::shell {

class LanguageState;

inline constexpr double kAdminTipDotSize = 10;  // design canvas

// "cancel" runs `close` (which closes this dialog); "gameRestApp" runs `restart`.
DialogModel adminTipDialogModel(const LanguageState& language, std::function<void()> restart,
                                std::function<void()> close);

// The game page's question: why game keys need the program elevated, and the
// same three steps and buttons as the administrator tip.
DialogModel gameQuestionDialogModel(const LanguageState& language, std::function<void()> restart,
                                    std::function<void()> close);

}  // namespace luxa::shell

