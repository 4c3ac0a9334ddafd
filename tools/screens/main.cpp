// luxa-screens FOLDER: draws every screen of the interface built so far, with
// fixture devices and settings, offscreen at the 1280 x 720 window, one PNG per
// screen, for people to look at.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "ScreenFixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: luxa-screens FOLDER\n");
        return 2;
    }
    // No display needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "luxa-screens: cannot create %s\n", argv[1]);
        return 1;
    }
    luxa::screens::ScreenFixtures fixtures;
    const int failures = fixtures.renderAll(folder);
    return failures == 0 ? 0 : 1;
}
