#pragma once
// The screens' own clock: the pages' timers (through the screens' scheduler) and
// Qt's animations move only when the screens move time on, so a page that would
// take seconds to settle on screen is drawn settled at once, exactly as it looks
// once those seconds have passed.

#include <chrono>
#include <memory>

namespace luxa {
class Scheduler;
}  // namespace luxa

namespace luxa::screens {

// The scheduler every page of the screens runs its timers on. Never destroyed:
// what holds it may live until the process ends.
Scheduler& screensScheduler();

// While one lives (on the thread of the application object), Qt's animations
// move with the screens' clock only, and windows are not painted on their
// offscreen screen: a picture is painted when it is taken (QWidget::grab and
// render paint the widgets themselves), so painting every step of an
// animation there would be work nobody sees.
class ScreensTime {
public:
    ScreensTime();
    ~ScreensTime();
    ScreensTime(const ScreensTime&) = delete;
    ScreensTime& operator=(const ScreensTime&) = delete;

private:
    struct Hooks;
    std::unique_ptr<Hooks> hooks_;
};

// Moves the screens' clock `by` on: timers fall due in order, running
// animations step on in frames as they would on screen, and the events they
// post are handled in between. Waits for nothing.
void moveTimeOn(std::chrono::milliseconds by);

}  // namespace luxa::screens
