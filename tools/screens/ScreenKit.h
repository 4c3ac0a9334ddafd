#pragma once
// What the screens of every area share: the window size, letting the pages'
// timers and animations run, a bare window in the page background, handing a
// finished screen on, and a device thread that sends nothing.

#include <QString>

#include <functional>

#include "device/colour/ColorOutput.h"

class QWidget;

namespace luxa {
class Scheduler;
}  // namespace luxa

namespace luxa::screens {

// The program's window for the screen the scale was set up for (1280 x 720 on a
// 1920 x 1080 screen), in logical pixels, rounded as the program rounds it.
int windowWidth();
int windowHeight();

// The one scheduler of the screens, as the program has one: services the pages
// keep for the whole run (a throttle of the special pages) hold on to it.
Scheduler& screensScheduler();

// Runs the event loop for `ms` milliseconds, so timers and animations move on as
// they would on screen.
void runEvents(int ms);

// Sizes `window` to the program's window and fills it with the page background.
// A palette, not a style sheet: a sheet would reach the labels of the dialogs
// shown over it too.
void prepareScreenWindow(QWidget& window);

// Where a finished screen goes (written as a PNG by the tool, checked by the
// layout test); false when it could not take it.
using ScreenSink = std::function<bool(QWidget& screen, const QString& name)>;
void setScreenSink(ScreenSink sink);

// Hands `widget`, drawn as the screen `name`, to the sink; false when it failed.
bool deliverScreen(QWidget& widget, const QString& name);

// The screens send nothing to a device.
struct NoDeviceThread final : device::DeviceThreadClient {
    void sendToDeviceThread(device::MainSendPayload) override {}
};

}  // namespace luxa::screens
