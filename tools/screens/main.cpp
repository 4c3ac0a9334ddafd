// luxa-screens FOLDER: draws every screen of the interface, with fixture devices
// and settings, offscreen, one PNG per screen, for people to look at: the 1280 x
// 720 window of a 1920 x 1080 screen in FOLDER/1280x720, and the window of a
// 2560 x 1440 screen in FOLDER/1707x960. It writes nothing anywhere else (the
// fixtures' settings live in a temporary folder, removed at the end), and a
// screen that could not be drawn or written fails the run.

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PictureFolder.h"
#include "ScreenFixtures.h"

namespace {

struct ScreenSize {
    int width;
    int height;
};

constexpr ScreenSize kScreens[] = {{1920, 1080}, {2560, 1440}};

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: luxa-screens FOLDER\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A folder never starts with '-' here: an option mistaken for one would
    // leave a folder named like it wherever the tool was run.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // No display needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    int failures = 0;
    for (const ScreenSize screen : kScreens) {
        luxa::screens::ScreenFixtures fixtures(screen.width, screen.height);
        luxa::screens::PictureFolder pictures(QStringLiteral("%1/%2x%3")
                                                  .arg(QString::fromLocal8Bit(argv[1]))
                                                  .arg(luxa::screens::windowWidth())
                                                  .arg(luxa::screens::windowHeight()));
        if (!pictures.create()) return 1;
        failures += fixtures.renderAll(
            [&pictures](QWidget& screen, const QString& name) { return pictures.write(screen, name); });
        failures += pictures.finish();
    }
    if (failures > 0) {
        std::fprintf(stderr, "luxa-screens: %d screen%s not drawn\n", failures, failures == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
