#include "ScreenKit.h"

#include <QEventLoop>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <cmath>

#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"
#include "time/QtScheduler.h"

namespace luxa::screens {

namespace {

ScreenSink& sink() {
    static ScreenSink current;
    return current;
}

}  // namespace

Scheduler& screensScheduler() {
    // Never destroyed: what holds it may live until the process ends.
    static auto* scheduler = new QtScheduler;
    return *scheduler;
}

int windowWidth() { return static_cast<int>(std::lround(shell::scaleWidth(1920))); }
int windowHeight() { return static_cast<int>(std::lround(shell::scaleHeight(1080))); }

void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void prepareScreenWindow(QWidget& window) {
    window.resize(windowWidth(), windowHeight());
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, shell::theme::color(shell::theme::kBackground));
    window.setPalette(palette);
}

void setScreenSink(ScreenSink next) { sink() = std::move(next); }

bool deliverScreen(QWidget& widget, const QString& name) { return !sink() || sink()(widget, name); }

}  // namespace luxa::screens
