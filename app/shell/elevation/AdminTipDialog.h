#pragma once
// The administrator tip: why the program needs to run elsewhere or elevated,
// the ways out in three illustrated steps, and a button that restarts it.


#include <functional>

#include "shell/dialogs/DialogModel.h"

namespace luxa::shell {

class LanguageState;

inline constexpr double kAdminTipDotSize = 10;  // design canvas

// "cancel" runs `close` (which closes this dialog); "gameRestApp" runs `restart`.
DialogModel adminTipDialogModel(const LanguageState& language, std::function<void()> restart,
                                std::function<void()> close);

}  // namespace luxa::shell

