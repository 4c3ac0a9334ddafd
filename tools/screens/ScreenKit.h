#pragma once
// What the screens of every area share: the window size, letting the pages'
// timers and animations run, a bare window in the page background, writing a
// PNG, and a device thread that sends nothing.

#include <QString>

#include "device/colour/ColorOutput.h"

class QWidget;

namespace luxa::screens {

// The program's window on a 1920 x 1080 screen at scale 1.
inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

// Runs the event loop for `ms` milliseconds, so timers and animations move on as
// they would on screen.
void runEvents(int ms);

// Sizes `window` to the program's window and fills it with the page background.
// A palette, not a style sheet: a sheet would reach the labels of the dialogs
// shown over it too.
void prepareScreenWindow(QWidget& window);

// Writes `widget` as "<folder>/<name>.png" and prints the path; false, with the
// reason on stderr, when the file cannot be written.
bool savePng(QWidget& widget, const QString& folder, const QString& name);

// The screens send nothing to a device.
struct NoDeviceThread final : device::DeviceThreadClient {
    void sendToDeviceThread(device::MainSendPayload) override {}
};

}  // namespace luxa::screens
