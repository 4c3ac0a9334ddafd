#pragma once
// The CPU capture path on X11: the root window of the default screen, copied with
// MIT-SHM (XShmGetImage) into a shared-memory segment private to this process, or
// with XGetImage when the server offers no shared memory to us.

#include <memory>
#include <optional>
#include <string>

#include "../ScreenCaptor.h"

typedef struct _XDisplay Display;
struct _XImage;

namespace pixgrab {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The size of the default screen of the display named by DISPLAY, asked over a
// connection of its own; no size, with the reason, when there is no display.
std::optional<ScreenSize> queryX11ScreenSize(std::string& error);

class X11Captor final : public ScreenCaptor {
public:
    struct Options {
        bool useSharedMemory = true;
    };

    X11Captor();
    explicit X11Captor(Options options);
    ~X11Captor() override;
    X11Captor(const X11Captor&) = delete;
    X11Captor& operator=(const X11Captor&) = delete;

    void release() override;

    // Whether the last grab went through shared memory.
    bool usedSharedMemory() const { return usedSharedMemory_; }

protected:
    bool grab(float scale, GrabbedFrame& frame, std::string& error) override;

private:
    class SharedImage;
    struct DisplayCloser {
        void operator()(Display* display) const;
    };
    struct ImageDestroyer {
        void operator()(_XImage* image) const;
    };

    bool connect(std::string& error);
    bool grabShared(int width, int height, std::string& error);
    bool grabPlain(int width, int height, std::string& error);
    bool describe(const _XImage& image, FrameView& view, std::string& error) const;

    Options options_;
    // Declared first so that it is closed last: the images below need it.
    std::unique_ptr<Display, DisplayCloser> display_;
    std::unique_ptr<SharedImage> shared_;
    std::unique_ptr<_XImage, ImageDestroyer> plain_;
    bool sharedUnavailable_ = false;
    bool usedSharedMemory_ = false;
};

}  // namespace pixgrab
