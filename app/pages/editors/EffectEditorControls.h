#pragma once
// The controls the effect editors share (game key bindings, music and scene
// effects): the template pick dialogs, the speed, saturation/value and hue
// sliders, the colour chip row, the name field and the cover picture. Each is
// built anew on every rebuild from the values given and reports through its
// callbacks; none changes the edited record.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "model/RgbColor.h"
#include "time/Scheduler.h"

class QLineEdit;
class QWidget;

namespace luxa::shell {
class DialogOwner;
class HueSlider;
class LanguageState;
class MySlider;
}  // namespace luxa::shell

namespace luxa::pages {

// The list-pick dialog, opened through `owner` (the picking page or row): one row
// per label, the row at `currentIndex` highlighted; a tap reports the row's
// position and closes the dialog. Nothing is reported once the owner is gone.
void showTemplatePickDialog(shell::DialogOwner& owner, const shell::LanguageState& language, int currentIndex,
                            const std::string& title, const std::vector<std::string>& labels,
                            std::function<void(int)> onPick);
// The same over the colour templates, titled "colorChange".
void showColorTemplatePickDialog(shell::DialogOwner& owner, const shell::LanguageState& language, int currentIndex,
                                 std::function<void(int)> onPick);
// The list widget of the pick dialog (the dialog's content): a tap on a row
// calls `onPick` with its position.
QWidget* templatePickList(const std::vector<std::string>& labels, int currentIndex, std::function<void(int)> onPick);

// Reports once, when the thumb is let go.
shell::MySlider* buildSpeedSlider(const Clock& clock, double speed, std::function<void(double)> onSpeed,
                                  QWidget* parent = nullptr);
// Two sliders 0-1 in a column. They report every move passed on and, at the end
// of a drag, the final position, so the last move is never lost.
QWidget* buildSatValueSliders(const Clock& clock, double saturation, double value,
                              std::function<void(double)> onSaturation, std::function<void(double)> onValue,
                              QWidget* parent = nullptr);
// Hue 0-360; every move and once more at the end.
shell::HueSlider* initHueSlider(double width, double height, double hue, std::function<void(double)> onMove,
                                std::function<void(double)> onEnd, QWidget* parent = nullptr);

// The title, then one chip per colour, then add (below 8) and remove (above 1).
QWidget* buildColorChipRow(const QString& title, const std::vector<model::RgbColor>& colors, int selected,
                           std::function<void(int)> onTap, std::function<void()> onAdd,
                           std::function<void()> onRemove, QWidget* parent = nullptr);
// The title over a white one-line field; `field` receives the line edit.
QWidget* buildNameInput(const QString& title, QLineEdit*& field, QWidget* parent = nullptr);
// The picture in a 150 x 150 circle; a plain disc where the image is missing.
QWidget* buildCoverImage(const QString& assetPath, QWidget* parent = nullptr);

}  // namespace luxa::pages
