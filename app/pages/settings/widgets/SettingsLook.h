#pragma once
// The pieces the settings pages share: the rounded panel and a text made of an
// accent part followed by a white one (plain texts are shell::textLabel).

#include <QFrame>
#include <QLabel>
#include <QRgb>

namespace luxa::pages {

// A panel of `colour` with corner radius 10, `width` x `height` design pixels
// (0: free in that direction).
QFrame* settingsPanel(QWidget* parent, double width, double height, QRgb colour);
// Rich text: `accent` in the accent colour and bold, then `rest` in white.
QString accentThenWhite(const QString& accent, const QString& rest);

}  // namespace luxa::pages
