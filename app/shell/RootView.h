#pragma once
// The root of the window's interface: sizes the window from the screen, loads the
// interface font and puts the main frame into the host's view area.

#include <filesystem>

#include "desktop/DesktopServices.h"

class QWidget;

namespace luxa::shell {

class ProgramRuntime;
class ProgramChecks;

struct RootViewParts {
    ProgramRuntime& program;
    desktop::DesktopServiceRegistry* services = nullptr;
    std::filesystem::path assetDir;
    ProgramChecks* checks = nullptr;  // the update offer and the administrator check
};

// Made once; the interface lives until the process ends.
void installRootView(QWidget& view, const RootViewParts& parts);

// Takes the screen (physical pixels) and pixel ratio into the main thread's
// scale and returns the window size; done once, before anything is laid out.
void initialiseUiScale(desktop::ScreenInfoService* screens);

}  // namespace luxa::shell
