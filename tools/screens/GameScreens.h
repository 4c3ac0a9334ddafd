#pragma once
// The game page, the game key page with an open binding editor and both pickers.

#include <QString>

#include <functional>

namespace luxa::shell {
class LanguageState;
class ShellFrame;
}  // namespace luxa::shell

namespace luxa::screens {

using FrameScreen = std::function<void(const QString& name, const std::function<void(shell::ShellFrame&)>& arrange)>;

// Each screen is drawn inside a main frame by `frameScreen`.
void renderGameScreens(const FrameScreen& frameScreen, shell::LanguageState& language);

}  // namespace luxa::screens
