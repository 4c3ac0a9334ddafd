#pragma once
// Every size of the interface is given on a 1920 x 1080 design canvas and scaled
// into the window through one object.
//
// The screen size (physical pixels) and the device pixel ratio are taken once at
// start; the two window ratios have fixed initial values, and computeWindowSize
// replaces the one that follows from the other. After that nothing changes: the
// window has a fixed size. Main thread only.
//
// The stored ratio is a logical window size over the screen's logical size, so
// scaleWidth(1920) is the window's width and scaleHeight(1080) its height in
// logical pixels, whatever the device pixel ratio is.

namespace luxa::shell {

struct WindowSize {
    double width = 0;
    double height = 0;
};

class UiScale {
public:
    // The window's share of the screen's height on a landscape screen (of its
    // width on a portrait one): 1280 x 720 on a 1920 x 1080 screen.
    static constexpr double kInitialRatio = 2.0 / 3.0;
    static constexpr double kAspect = 16.0 / 9.0;

    // This thread's scale (the main thread's is the one every view uses).
    static UiScale& forThisThread();

    // Screen size in physical pixels; a size without pixels keeps 1920 x 1080.
    void setScreen(int physicalWidth, int physicalHeight, double devicePixelRatio);

    // The window size at 16:9 in logical pixels; stores the derived ratio.
    WindowSize computeWindowSize();

    double scaleWidth(double x) const { return x * (screenWidth_ / 1920.0) * widthRatio_ * inversePixelRatio_; }
    double scaleHeight(double y) const { return y * (screenHeight_ / 1080.0) * heightRatio_ * inversePixelRatio_; }

    double screenWidth() const { return screenWidth_; }
    double screenHeight() const { return screenHeight_; }
    double inversePixelRatio() const { return inversePixelRatio_; }
    double widthRatio() const { return widthRatio_; }
    double heightRatio() const { return heightRatio_; }
    void setRatios(double widthRatio, double heightRatio);

private:
    double screenWidth_ = 1920;
    double screenHeight_ = 1080;
    double inversePixelRatio_ = 1;
    double widthRatio_ = kInitialRatio;
    double heightRatio_ = kInitialRatio;
};

// The main thread's scale applied to a design-canvas length.
double scaleWidth(double x);
double scaleHeight(double y);
int scaleWidthPx(double x);   // rounded to whole logical pixels
int scaleHeightPx(double y);

// Shared text sizes (design canvas 12, 21, 23 and 30).
double smallTextSize();
double mediumTextSize();
double bodyTextSize();
double titleTextSize();

}  // namespace luxa::shell
