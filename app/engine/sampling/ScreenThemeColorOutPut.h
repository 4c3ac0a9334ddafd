#pragma once
// One thread's view of the screen: its size as the capture library reports it and
// the capture parameters that follow from it.
//
// The main thread and the screen worker each have their own instance (and their
// own library binding); nothing here is shared between threads.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/sampling/CaptureLibrary.h"
#include "engine/sampling/CaptureParams.h"

namespace luxa::engine {

struct ScreenSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The capture library as one thread uses it: opened on first use, every export
// looked up anew before each call.
class CaptureLibraryBinding {
public:
    using Opener = std::function<std::unique_ptr<CaptureLibrary>()>;

    // `opener` gives the library on first use (PixgrabLibrary by default). The
    // library is not opened here.
    explicit CaptureLibraryBinding(Opener opener = {});

    // This thread's binding over the real library.
    static CaptureLibraryBinding& forThisThread();

    // The library, opened now when it was not yet; throws when it cannot be.
    CaptureLibrary& library();
    // Asks the library for the screen size and keeps it. Throws when the library
    // cannot be used or reports a size without pixels.
    ScreenSize readScreenSize();
    // Lets the library probe desktop duplication (it keeps the answer itself).
    void probeDxgi();
    // Frees the library's capture state; nothing when the library was never opened.
    void releaseCapture();

    // The last size read, -1 on each side until one was.
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

private:
    Opener opener_;
    std::unique_ptr<CaptureLibrary> library_;
    int width_ = -1;
    int height_ = -1;
};

class ScreenThemeColorOutPut {
public:
    // Starts at 1920 x 1080 with the default parameters, then reads the size.
    explicit ScreenThemeColorOutPut(CaptureLibraryBinding& binding);

    // This thread's instance over this thread's binding.
    static ScreenThemeColorOutPut& forThisThread();

    // Reads the size again and recomputes the parameters. A library that cannot
    // tell keeps the size and parameters as they were; false then.
    bool initScreenWH();

    int width() const { return size_.width; }
    int height() const { return size_.height; }
    ScreenSize size() const { return size_; }
    const CaptureParams& params() const { return params_; }
    double scaleRate() const { return params_.scaleRate; }
    int delayMilliseconds() const { return params_.delayMilliseconds; }

    // The areas of all four layouts for the screen as it is now (512 ints, screen
    // pixels): what the main thread posts to the screen worker.
    std::vector<int> buildAllCaptureAreas();

    CaptureLibraryBinding& binding() { return binding_; }

private:
    CaptureLibraryBinding& binding_;
    ScreenSize size_{kDefaultScreenWidth, kDefaultScreenHeight};
    CaptureParams params_;
};

}  // namespace luxa::engine
