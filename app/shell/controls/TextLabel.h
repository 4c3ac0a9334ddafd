#pragma once
// The one way the interface makes a text: a label in the interface font over
// whatever lies behind it, so every page's texts take their look from the theme.

#include <QFont>
#include <QLabel>

#include "shell/ui/ThemeColours.h"

namespace luxa::shell {

// A label in the interface font at `size` (pixels, already scaled) and
// `weight`, in `colour`, with no background of its own.
QLabel* textLabel(QWidget* parent, double size, theme::Argb colour = theme::kWhite, int weight = QFont::Normal);

}  // namespace luxa::shell
