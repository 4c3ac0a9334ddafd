/*
 * Creates a label that its parent owns, with the font set directly and the colour through a style
 * sheet.
 */
#include "shell/controls/TextLabel.h"

#include "shell/ui/Theme.h"

namespace luxa::shell {

QLabel* textLabel(QWidget* parent, double size, theme::Argb colour, int weight) {
    auto* label = new QLabel(parent);
    label->setFont(theme::font(size, weight));
    label->setStyleSheet(theme::labelStyle(colour));
    return label;
}

}  // namespace luxa::shell
