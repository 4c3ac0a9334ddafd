#pragma once
// The fixtures behind the screenshots: settings in a temporary folder, fixture
// products, the main frame over them, and the list of screens.

#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "ScreenKit.h"

namespace luxa::screens {

class ScreenFixtures {
public:
    // The screens of the program's window on a screen of that many physical
    // pixels (scale 1): 1920 x 1080 gives the 1280 x 720 window.
    ScreenFixtures(int screenWidth, int screenHeight);
    ~ScreenFixtures();

    // Draws every screen and hands each to `sink`; the number that failed.
    int renderAll(const ScreenSink& sink);

private:
    struct Parts;
    ScreensTime time_;
    QTemporaryDir dir_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace luxa::screens
