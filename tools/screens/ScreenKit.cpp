#include "ScreenKit.h"

#include <QEventLoop>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "shell/ui/Theme.h"

namespace luxa::screens {

void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void prepareScreenWindow(QWidget& window) {
    window.resize(kWidth, kHeight);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, shell::theme::color(shell::theme::kBackground));
    window.setPalette(palette);
}

bool savePng(QWidget& widget, const QString& folder, const QString& name) {
    const QString path = folder + "/" + name + ".png";
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "luxa-screens: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace luxa::screens
