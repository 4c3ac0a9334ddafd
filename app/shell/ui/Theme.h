#pragma once
// The shared look: the colours (ThemeColours.h) as the toolkit takes them, and
// the font family. The style sheets of the widgets are in ThemeStyles.h.

#include <QColor>
#include <QFont>
#include <QString>

#include "shell/ui/ThemeColours.h"
#include "shell/ui/ThemeStyles.h"

namespace luxa::shell::theme {

inline QColor color(Argb argb) { return QColor::fromRgba(argb); }
// `argb` with its alpha replaced by `alpha` (0..255, clamped).
QColor color(Argb argb, int alpha);

// The family every text of the interface uses (registerFonts maps it to the
// shipped font).
inline const QString kFontFamily = QStringLiteral("qvFonts");

// The interface font at a pixel size (fractions kept) and weight.
QFont font(double pixelSize, int weight = QFont::Normal);

// Loads the shipped font files from `fontDir` and makes "qvFonts" name them.
// False when none could be loaded (the toolkit's default font is used then).
bool registerFonts(const QString& fontDir);

// A style-sheet colour: "rgba(r,g,b,a)".
QString css(Argb argb);

}  // namespace luxa::shell::theme
