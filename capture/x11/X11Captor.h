#pragma once
// The CPU capture path on X11: the root window of the default screen, copied with
// MIT-SHM into a shared-memory segment private to this process, or with XGetImage
// when the server offers no shared memory to us.
//
// A colour call copies only the strips of the screen its areas read (see Bands.h),
// all in one go: the requests are sent together and their replies awaited once. When
// the server has the DAMAGE extension, the captor follows what changed on the screen
// and copies only the strips that were drawn on since they were last copied; when
// none was, nothing is copied at all.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../ScreenCaptor.h"
#include "X11Connection.h"

struct _XImage;

namespace pixgrab {

class X11Captor final : public ScreenCaptor {
public:
    struct Options {
        bool useSharedMemory = true;
        // Copy only the strips the areas read (else the whole screen, as the image
        // exports do).
        bool copyOnlyAreas = true;
        // Skip strips nothing was drawn on (needs the DAMAGE extension).
        bool followDamage = true;
    };

    X11Captor();
    explicit X11Captor(Options options);
    ~X11Captor() override;
    X11Captor(const X11Captor&) = delete;
    X11Captor& operator=(const X11Captor&) = delete;

    void release() override;

    // Whether the last grab went through shared memory.
    bool usedSharedMemory() const { return usedSharedMemory_; }
    // Whether the server's changes are followed (known after the first grab).
    bool followsDamage() const { return damage_ != 0; }
    // Screen pixels copied from the server so far, and the copy requests sent.
    unsigned long long copiedPixels() const { return copiedPixels_; }
    unsigned long long copyRequests() const { return copyRequests_; }

protected:
    bool grab(float scale, GrabbedFrame& frame, std::string& error) override;
    bool copiesStrips() const override;
    bool screenSize(int& width, int& height, std::string& error) override;
    bool grabStrips(const BandPlan& plan, bool fresh, std::vector<StripImage>& images, std::vector<bool>& copied,
                    PixelLayout& layout, const StripArrived& arrived, std::string& error) override;

private:
    class SharedSegment;
    class SharedImage;
    struct ImageDestroyer {
        void operator()(_XImage* image) const;
    };
    // How the server lays out a ZPixmap image of the root window's depth.
    struct PixmapFormat {
        int bitsPerPixel = 0;
        int scanlinePad = 0;
        PixelLayout layout;
    };

    bool connect(std::string& error);
    bool readScreenSize(std::string& error);
    void followDamage();
    void takeScreenChanges();
    bool readPixmapFormat(std::string& error);
    bool grabShared(int width, int height, std::string& error);
    bool grabPlain(int width, int height, std::string& error);
    bool describe(const _XImage& image, FrameView& view, std::string& error) const;
    std::size_t stripStride(int width) const;
    // Takes the damage so far and marks the strips it touches; false with the reason
    // when the server cannot tell.
    bool takeDamage(const BandPlan& plan, std::vector<bool>& copied, std::string& error);
    bool lostConnection(std::string& error);

    Options options_;
    // Declared first so that it is closed last: everything below needs it.
    std::unique_ptr<X11Connection> connection_;
    std::unique_ptr<SharedImage> shared_;
    std::unique_ptr<_XImage, ImageDestroyer> plain_;
    std::unique_ptr<SharedSegment> strips_;
    std::optional<PixmapFormat> format_;
    bool sharedUnavailable_ = false;
    // The root window's size, read once and then followed through its structure
    // events: no extra round trip.
    ScreenSize screen_;
    bool usedSharedMemory_ = false;
    // DAMAGE: the damage object on the root window (0 without), the event code it
    // reports with, a region to take it into, and whether it reported since it was
    // last taken.
    unsigned long damage_ = 0;
    unsigned long damageRegion_ = 0;
    int damageEventBase_ = 0;
    bool damaged_ = false;
    unsigned long long copiedPixels_ = 0;
    unsigned long long copyRequests_ = 0;
};

}  // namespace pixgrab
