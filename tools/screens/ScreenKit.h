#pragma once
// What the screens of every area share: the window size, letting the pages'
// timers and animations run (on the screens' own clock), a bare window in the
// page background, handing a finished screen on, and a device thread that sends
// nothing.

#include <QString>

#include <functional>

#include "ScreenTime.h"
#include "device/colour/ColorOutput.h"

class QWidget;

namespace luxa::screens {

// The program's window for the screen the scale was set up for (1280 x 720 on a
// 1920 x 1080 screen), in logical pixels, rounded as the program rounds it.
int windowWidth();
int windowHeight();

// Lets `ms` milliseconds of the screens' clock pass, so timers and animations
// move on as they would on screen in that time (without waiting for it).
void runEvents(int ms);

// Sizes `window` to the program's window and fills it with the page background.
// A palette, not a style sheet: a sheet would reach the labels of the dialogs
// shown over it too.
void prepareScreenWindow(QWidget& window);

// Where a finished screen goes (written as a PNG by the tool, checked by the
// layout test); false when it could not take it.
using ScreenSink = std::function<bool(QWidget& screen, const QString& name)>;
void setScreenSink(ScreenSink sink);

// Hands `widget`, drawn as the screen `name`, to the sink; false when it failed
// or the screen could not be drawn as asked (cannotDraw).
bool deliverScreen(QWidget& widget, const QString& name);

// Marks the screen being drawn as one that could not be drawn as asked (a page
// or control it shows is missing), with the reason: it is not handed on, and
// the run fails. Cleared when the screen is delivered.
void cannotDraw(const QString& why);

// `found`, or null after marking the screen as one that cannot be drawn for
// want of `what`.
template <class T>
T* required(T* found, const char* what) {
    if (found == nullptr) cannotDraw(QStringLiteral("no %1").arg(QLatin1String(what)));
    return found;
}

// The screens send nothing to a device.
struct NoDeviceThread final : device::DeviceThreadClient {
    void sendToDeviceThread(device::MainSendPayload) override {}
};

}  // namespace luxa::screens
