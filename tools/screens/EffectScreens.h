#pragma once
// The music and scene lists (with and without the add card) and both editors.

#include <QString>

#include <functional>

namespace luxa::shell {
class LanguageState;
class ShellFrame;
}  // namespace luxa::shell

namespace luxa::screens {

using EffectFrameScreen =
    std::function<void(const QString& name, const std::function<void(shell::ShellFrame&)>& arrange)>;

// Each screen is drawn inside a main frame by `frameScreen`.
void renderEffectScreens(const EffectFrameScreen& frameScreen, shell::LanguageState& language);

}  // namespace luxa::screens
