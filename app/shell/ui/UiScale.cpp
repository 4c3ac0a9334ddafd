/*
 * Holds the per-thread scale and derives the window size from the screen. setScreen has to come
 * first, then computeWindowSize, and only then the scaling helpers, since they read the ratio it
 * stores. Another thread gets a separate object with the initial values.
 */
#include "shell/ui/UiScale.h"

#include <cmath>

namespace luxa::shell {

UiScale& UiScale::forThisThread() {
    thread_local UiScale scale;
    return scale;
}

void UiScale::setScreen(int physicalWidth, int physicalHeight, double devicePixelRatio) {
    if (physicalWidth > 0 && physicalHeight > 0) {
        screenWidth_ = physicalWidth;
        screenHeight_ = physicalHeight;
    }
    // A ratio that is not a positive number would scale everything to nothing.
    inversePixelRatio_ = (std::isfinite(devicePixelRatio) && devicePixelRatio > 0) ? 1.0 / devicePixelRatio : 1.0;
}

WindowSize UiScale::computeWindowSize() {
    const double logicalWidth = screenWidth_ * inversePixelRatio_;
    const double logicalHeight = screenHeight_ * inversePixelRatio_;
    WindowSize size;
    // The shorter side leads. A 2560 x 1080 screen at pixel ratio 1 gives height 720 and width
    // 1280, so widthRatio_ becomes 0.5 and scaleWidth(1920) is again 1280. A square screen takes
    // the portrait branch.
    if (screenHeight_ < screenWidth_) {
        size.height = heightRatio_ * logicalHeight;
        size.width = size.height * kAspect;
        widthRatio_ = size.width / logicalWidth;
    } else {
        size.width = widthRatio_ * logicalWidth;
        size.height = size.width / kAspect;
        heightRatio_ = size.height / logicalHeight;
    }
    return size;
}

void UiScale::setRatios(double widthRatio, double heightRatio) {
    widthRatio_ = widthRatio;
    heightRatio_ = heightRatio;
}

double scaleWidth(double x) { return UiScale::forThisThread().scaleWidth(x); }
double scaleHeight(double y) { return UiScale::forThisThread().scaleHeight(y); }
int scaleWidthPx(double x) { return static_cast<int>(std::lround(scaleWidth(x))); }
int scaleHeightPx(double y) { return static_cast<int>(std::lround(scaleHeight(y))); }

double smallTextSize() { return scaleHeight(12); }
double mediumTextSize() { return scaleHeight(21); }
double bodyTextSize() { return scaleHeight(23); }
double titleTextSize() { return scaleHeight(30); }

}  // namespace luxa::shell
