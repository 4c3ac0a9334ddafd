#pragma once
// The settings home's four tabs with fixture data: the general preferences with
// the tray question, the game preferences with two games, the version page in
// each status and the about page.

#include <QString>
#include <QWidget>

#include <functional>

namespace luxa::screens {

// `save` writes the widget as "<name>.png"; returns nothing, failures are counted there.
void renderSettingsScreens(const QString& workFolder, const std::function<void(QWidget&, const QString&)>& save);

}  // namespace luxa::screens
