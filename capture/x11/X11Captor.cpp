#include "X11Captor.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pixgrab {
namespace {

std::string displayName() {
    const char* name = std::getenv("DISPLAY");
    return name != nullptr && *name != '\0' ? name : "(DISPLAY is not set)";
}

// Catches the X errors of the requests made while it lives instead of letting
// Xlib's default handler end the process. Each thread uses its own connection, so
// the error code is kept per thread.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);  // errors of earlier requests are not ours
        caught_ = 0;
        previous_ = XSetErrorHandler(&XErrorTrap::onError);
    }
    ~XErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request so far. Empty when none of
    // them failed, else the error's text.
    std::string check() {
        XSync(display_, False);
        if (caught_ == 0) return {};
        char text[256] = {};
        XGetErrorText(display_, caught_, text, sizeof text);
        caught_ = 0;
        return text;
    }

private:
    static int onError(Display*, XErrorEvent* event) {
        if (caught_ == 0) caught_ = event->error_code;
        return 0;
    }

    Display* display_;
    XErrorHandler previous_ = nullptr;
    static thread_local int caught_;
};

thread_local int XErrorTrap::caught_ = 0;

}  // namespace

std::optional<ScreenSize> queryX11ScreenSize(std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        error = "cannot open the X display " + displayName();
        return std::nullopt;
    }
    const int screen = DefaultScreen(display);
    ScreenSize size{DisplayWidth(display, screen), DisplayHeight(display, screen)};
    XCloseDisplay(display);
    return size;
}

// An XImage whose pixels live in a System V shared-memory segment that the server
// writes into. The segment is readable by this user only (0600) and is marked for
// removal as soon as the server has attached it, so it goes away with the last
// detach even if the process dies.
class X11Captor::SharedImage {
public:
    static std::unique_ptr<SharedImage> create(Display* display, int width, int height, std::string& error) {
        std::unique_ptr<SharedImage> shared(new SharedImage(display));
        const int screen = DefaultScreen(display);
        shared->image_ = XShmCreateImage(display, DefaultVisual(display, screen),
                                         static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                                         &shared->info_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (shared->image_ == nullptr) {
            error = "XShmCreateImage failed";
            return nullptr;
        }
        const std::size_t bytes =
            static_cast<std::size_t>(shared->image_->bytes_per_line) * static_cast<std::size_t>(height);
        shared->info_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (shared->info_.shmid < 0) {
            error = std::string("shmget failed: ") + std::strerror(errno);
            return nullptr;
        }
        void* address = shmat(shared->info_.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            error = std::string("shmat failed: ") + std::strerror(errno);
            return nullptr;
        }
        shared->info_.shmaddr = static_cast<char*>(address);
        shared->image_->data = shared->info_.shmaddr;
        shared->info_.readOnly = False;

        XErrorTrap trap(display);
        const bool sent = XShmAttach(display, &shared->info_) != 0;
        const std::string failure = trap.check();
        shared->removeSegment();  // the server has attached it (or never will)
        if (!sent || !failure.empty()) {
            error = "XShmAttach failed" + (failure.empty() ? std::string() : ": " + failure);
            return nullptr;
        }
        shared->attached_ = true;
        return shared;
    }

    ~SharedImage() {
        if (attached_) {
            XErrorTrap trap(display_);
            XShmDetach(display_, &info_);
            trap.check();
        }
        if (info_.shmaddr != nullptr) shmdt(info_.shmaddr);
        removeSegment();
        if (image_ != nullptr) {
            image_->data = nullptr;  // not Xlib's to free
            XDestroyImage(image_);
        }
    }

    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    XImage* image() const { return image_; }

private:
    explicit SharedImage(Display* display) : display_(display) { info_.shmid = -1; }

    void removeSegment() {
        if (info_.shmid >= 0) shmctl(info_.shmid, IPC_RMID, nullptr);
        info_.shmid = -1;
    }

    Display* display_;
    XShmSegmentInfo info_{};
    XImage* image_ = nullptr;
    bool attached_ = false;
};

void X11Captor::DisplayCloser::operator()(Display* display) const { XCloseDisplay(display); }

void X11Captor::ImageDestroyer::operator()(_XImage* image) const { XDestroyImage(image); }

X11Captor::X11Captor() : X11Captor(Options{}) {}

X11Captor::X11Captor(Options options) : options_(options) {}

X11Captor::~X11Captor() { release(); }

void X11Captor::release() {
    plain_.reset();
    shared_.reset();
    display_.reset();
    sharedUnavailable_ = false;
}

bool X11Captor::connect(std::string& error) {
    if (display_) return true;
    display_.reset(XOpenDisplay(nullptr));
    if (!display_) {
        error = "cannot open the X display " + displayName();
        return false;
    }
    if (!options_.useSharedMemory || XShmQueryExtension(display_.get()) == False) sharedUnavailable_ = true;
    return true;
}

bool X11Captor::grab(float /*scale*/, GrabbedFrame& frame, std::string& error) {
    if (!connect(error)) return false;
    Display* display = display_.get();
    // The size of the root window now, so that a change of resolution is followed.
    Window root = DefaultRootWindow(display);
    Window rootReturn = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    {
        XErrorTrap trap(display);
        const Status status = XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth);
        const std::string failure = trap.check();
        if (status == 0 || !failure.empty() || width == 0 || height == 0) {
            error = "cannot read the size of the root window" + (failure.empty() ? std::string() : ": " + failure);
            return false;
        }
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);

    const XImage* image = nullptr;
    usedSharedMemory_ = false;
    if (!sharedUnavailable_) {
        std::string sharedError;
        if (grabShared(w, h, sharedError)) {
            image = shared_->image();
            usedSharedMemory_ = true;
        }
    }
    if (image == nullptr) {
        if (!grabPlain(w, h, error)) return false;
        image = plain_.get();
    }
    frame.scaled = false;
    return describe(*image, frame.view, error);
}

bool X11Captor::grabShared(int width, int height, std::string& error) {
    Display* display = display_.get();
    if (shared_ && (shared_->image()->width != width || shared_->image()->height != height)) shared_.reset();
    if (!shared_) {
        shared_ = SharedImage::create(display, width, height, error);
        if (!shared_) {
            // The server cannot reach our memory (another machine, another IPC
            // namespace): copy over the connection from now on.
            sharedUnavailable_ = true;
            return false;
        }
    }
    XErrorTrap trap(display);
    const bool copied = XShmGetImage(display, DefaultRootWindow(display), shared_->image(), 0, 0, AllPlanes) != 0;
    const std::string failure = trap.check();
    if (!copied || !failure.empty()) {
        error = "XShmGetImage failed" + (failure.empty() ? std::string() : ": " + failure);
        shared_.reset();  // set up afresh next time
        return false;
    }
    return true;
}

bool X11Captor::grabPlain(int width, int height, std::string& error) {
    Display* display = display_.get();
    plain_.reset();
    XErrorTrap trap(display);
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    const std::string failure = trap.check();
    plain_.reset(image);
    if (image == nullptr || !failure.empty()) {
        error = "XGetImage failed" + (failure.empty() ? std::string() : ": " + failure);
        plain_.reset();
        return false;
    }
    return true;
}

bool X11Captor::describe(const XImage& image, FrameView& view, std::string& error) const {
    const int bytesPerPixel = image.bits_per_pixel / 8;
    if ((image.bits_per_pixel != 24 && image.bits_per_pixel != 32) || image.data == nullptr ||
        image.bytes_per_line <= 0) {
        error = "unsupported screen format: " + std::to_string(image.bits_per_pixel) + " bits per pixel";
        return false;
    }
    // Each channel must be a whole byte of the pixel.
    auto byteOf = [&](unsigned long mask, int& offset) {
        if (mask == 0) return false;
        const int shift = std::countr_zero(mask);
        if (shift % 8 != 0 || mask != (0xFFUL << shift) || shift / 8 >= bytesPerPixel) return false;
        offset = image.byte_order == LSBFirst ? shift / 8 : bytesPerPixel - 1 - shift / 8;
        return true;
    };
    PixelLayout layout;
    layout.bytesPerPixel = bytesPerPixel;
    if (!byteOf(image.red_mask, layout.red) || !byteOf(image.green_mask, layout.green) ||
        !byteOf(image.blue_mask, layout.blue)) {
        error = "unsupported screen format: channels are not whole bytes";
        return false;
    }
    view.data = reinterpret_cast<const std::uint8_t*>(image.data);
    view.width = image.width;
    view.height = image.height;
    view.stride = static_cast<std::size_t>(image.bytes_per_line);
    view.layout = layout;
    view.bottomUp = false;
    return true;
}

}  // namespace pixgrab
