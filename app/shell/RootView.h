#pragma once

class QWidget;

namespace luxa::shell {

// Puts the application's root view into the host's view area.
void installRootView(QWidget& view);

}  // namespace luxa::shell
