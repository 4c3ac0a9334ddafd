#pragma once
// The shared look: the colours that carry a state, and the font family.

#include <QColor>
#include <QFont>
#include <QString>

namespace luxa::shell::theme {

inline constexpr QRgb kAccent = 0xFF475DD5;         // selected, accepting, progress
inline constexpr QRgb kGrey = 0xFF414858;           // unselected, hover, inactive track
inline constexpr QRgb kBackground = 0xFF000B1F;     // page background, dark text on white
inline constexpr QRgb kPanel = 0xFF192231;          // raised surfaces on the background
inline constexpr QRgb kNeutralButton = 0xFF787878;  // refusing buttons
inline constexpr QRgb kFaintButton = 0x32000000;
inline constexpr QRgb kDisabledFill = 0xC8000000;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kTransparent = 0x00FFFFFF;
inline constexpr QRgb kToastIcon = 0xFF4E5CB9;

inline QColor color(QRgb argb) { return QColor::fromRgba(argb); }

// The family every text of the interface uses (registerFonts maps it to the
// shipped font).
inline const QString kFontFamily = QStringLiteral("qvFonts");

// The interface font at a pixel size (fractions kept) and weight.
QFont font(double pixelSize, int weight = QFont::Normal);

// Loads the shipped font files from `fontDir` and makes "qvFonts" name them.
// False when none could be loaded (the toolkit's default font is used then).
bool registerFonts(const QString& fontDir);

// A style-sheet colour: "rgba(r,g,b,a)".
QString css(QRgb argb);

}  // namespace luxa::shell::theme
