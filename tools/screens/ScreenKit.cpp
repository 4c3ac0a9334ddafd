#include "ScreenKit.h"

#include <QPalette>
#include <QWidget>

#include <cmath>
#include <cstdio>

#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::screens {

namespace {

ScreenSink& sink() {
    static ScreenSink current;
    return current;
}

// Why the screen being drawn cannot be drawn; empty while it can.
QString& failure() {
    static QString why;
    return why;
}

}  // namespace

int windowWidth() { return static_cast<int>(std::lround(shell::scaleWidth(1920))); }
int windowHeight() { return static_cast<int>(std::lround(shell::scaleHeight(1080))); }

void runEvents(int ms) { moveTimeOn(std::chrono::milliseconds(ms)); }

void prepareScreenWindow(QWidget& window) {
    window.resize(windowWidth(), windowHeight());
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, shell::theme::color(shell::theme::kBackground));
    window.setPalette(palette);
}

void setScreenSink(ScreenSink next) { sink() = std::move(next); }

void cannotDraw(const QString& why) {
    // The first reason is the one that matters; what follows from it adds nothing.
    if (failure().isEmpty()) failure() = why;
}

bool deliverScreen(QWidget& widget, const QString& name) {
    if (!failure().isEmpty()) {
        std::fprintf(stderr, "luxa-screens: cannot draw %s: %s\n", qPrintable(name), qPrintable(failure()));
        failure().clear();
        return false;
    }
    return !sink() || sink()(widget, name);
}

}  // namespace luxa::screens
