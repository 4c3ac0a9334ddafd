#include "ScreenTime.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "time/ManualScheduler.h"

namespace luxa::screens {

namespace {

using std::chrono::milliseconds;

// One frame of a running animation, as the screen refreshes.
constexpr milliseconds kFrame{16};

// Qt's animation clock, moved by hand. Qt asks it for the time since it started
// it, and starts and stops it as animations come and go.
class HandAnimationDriver final : public QAnimationDriver {
public:
    qint64 elapsed() const override { return elapsed_; }

    void moveOn(milliseconds by) {
        if (!isRunning()) return;
        elapsed_ += by.count();
        advance();
    }

protected:
    void start() override {
        elapsed_ = 0;
        QAnimationDriver::start();
    }

private:
    qint64 elapsed_ = 0;
};

// Sees every event the application delivers: drops the requests to bring a
// window's painting up to date (paint events sent to a widget, as by a grab,
// pass) and counts the others, so a pump can tell when the queue has gone quiet.
class EventWatch final : public QObject {
public:
    int delivered = 0;
    const QObject* ignored = nullptr;  // the pump's own loop

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != ignored) ++delivered;
        if (event->type() != QEvent::UpdateRequest) return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && widget->isWindow();
    }
};

ManualScheduler& scheduler() {
    static auto* clock = new ManualScheduler;
    return *clock;
}

// The clock's hooks while a ScreensTime lives.
struct InUse {
    HandAnimationDriver* driver = nullptr;
    EventWatch* watch = nullptr;
};

InUse& inUse() {
    static InUse hooks;
    return hooks;
}

// One pass over what waits in the event queue (queued calls, posted events,
// deletions left for later); what those post waits for the next pass.
void handlePostedEvents(EventWatch* watch) {
    QEventLoop loop;
    if (watch != nullptr) watch->ignored = &loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    if (watch != nullptr) watch->ignored = nullptr;
}

// Passes until one delivers nothing: a queued call that queues another (Qt
// starts an animation so, a page may defer a step so) is carried out before
// time moves on. A bounded number, as a widget may keep posting to itself.
void settleEvents() {
    constexpr int kMostPasses = 16;
    EventWatch* watch = inUse().watch;
    for (int pass = 0; pass < kMostPasses; ++pass) {
        const int before = watch != nullptr ? watch->delivered : 0;
        handlePostedEvents(watch);
        if (watch == nullptr || watch->delivered == before) return;
    }
}

}  // namespace

Scheduler& screensScheduler() { return scheduler(); }

struct ScreensTime::Hooks {
    HandAnimationDriver driver;
    EventWatch watch;
};

ScreensTime::ScreensTime() : hooks_(std::make_unique<Hooks>()) {
    hooks_->driver.install();
    QCoreApplication::instance()->installEventFilter(&hooks_->watch);
    inUse() = {&hooks_->driver, &hooks_->watch};
}

ScreensTime::~ScreensTime() {
    inUse() = {};
    QCoreApplication::instance()->removeEventFilter(&hooks_->watch);
    hooks_->driver.uninstall();
}

void moveTimeOn(milliseconds by) {
    HandAnimationDriver* driver = inUse().driver;
    milliseconds left = std::max(by, milliseconds{0});
    settleEvents();
    while (left > milliseconds{0}) {
        // Straight to the next timer while nothing moves, frame by frame while
        // something does; at least a millisecond, so a timer that keeps asking
        // to run at once cannot hold the clock still.
        milliseconds step = left;
        if (driver != nullptr && driver->isRunning()) step = std::min(step, kFrame);
        if (const auto due = scheduler().nextDueIn()) step = std::min(step, *due);
        step = std::max(step, milliseconds{1});
        scheduler().advance(step);
        if (driver != nullptr) driver->moveOn(step);
        left -= step;
        settleEvents();
    }
}

}  // namespace luxa::screens
