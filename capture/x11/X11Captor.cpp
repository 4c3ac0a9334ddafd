/*
 * Copies the X11 root window into memory, whole or in strips, and describes where the colour
 * channels sit in the pixels. Both paths start with connect(), which opens the display on demand,
 * and takeScreenChanges(), which turns queued events into the current size and a drawn-on flag.
 * grab() tries a shared-memory image first and falls back to one sent over the connection.
 * grabStrips() works with shared memory alone and does not connect, so screenSize() has to come
 * before it. A screen_ width of 0 means the size must be read anew, and a lost connection releases
 * everything so that the next call starts afresh.
 */
#include "X11Captor.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "X11Connection.h"

namespace pixgrab {
namespace {

// Where the channels of a pixel with these masks sit; false unless each channel is
// a whole byte of the pixel.
bool channelBytes(int bitsPerPixel, int byteOrder, unsigned long red, unsigned long green, unsigned long blue,
                  PixelLayout& layout) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    const int bytesPerPixel = bitsPerPixel / 8;
    // Turns a channel mask into the byte's place in memory. Mask 0xFF0000 has shift 16, so it is
    // byte 2 of the value: offset 2 when the low byte comes first, and 4 - 1 - 2 = 1 in a 32-bit
    // pixel when the high byte comes first.
    auto byteOf = [&](unsigned long mask, int& offset) {
        if (mask == 0) return false;
        const int shift = std::countr_zero(mask);
        // Refuses packed formats: a 5-bit red of 0xF800 starts at bit 11, and a 10-bit channel of
        // 0x3FF starts on a byte but is wider than 0xFF.
        if (shift % 8 != 0 || mask != (0xFFUL << shift) || shift / 8 >= bytesPerPixel) return false;
        offset = byteOrder == LSBFirst ? shift / 8 : bytesPerPixel - 1 - shift / 8;
        return true;
    };
    // Written before the masks are checked, so after a false return the layout is partly filled
    // and must not be used.
    layout.bytesPerPixel = bytesPerPixel;
    return byteOf(red, layout.red) && byteOf(green, layout.green) && byteOf(blue, layout.blue);
}

// Rounds up to a multiple of 64: 64 stays 64, 65 becomes 128, and 0 stays 0.
std::size_t alignedTo64(std::size_t bytes) { return (bytes + 63) / 64 * 64; }

// Right and bottom edges are exclusive, so rectangles that merely touch do not intersect: columns
// 0 to 99 and a piece starting at x = 100 give 100 < 100, which is false.
bool intersects(const ScreenRect& r, const XRectangle& d) {
    return r.x < d.x + static_cast<int>(d.width) && d.x < r.x + r.width && r.y < d.y + static_cast<int>(d.height) &&
           d.y < r.y + r.height;
}

}  // namespace

// A System V shared-memory segment that the server writes into. It is readable by
// this user only (0600) and is marked for removal as soon as the server has attached
// it, so it goes away with the last detach even if the process dies.
class X11Captor::SharedSegment {
public:
    // Each step records what it achieved in the segment itself, so an early return lets the
    // destructor undo exactly the steps that were done.
    static std::unique_ptr<SharedSegment> create(X11Connection& connection, std::size_t bytes, std::string& error) {
        std::unique_ptr<SharedSegment> segment(new SharedSegment(connection, bytes));
        XShmSegmentInfo& info = segment->info_;
        info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (info.shmid < 0) {
            error = std::string("shmget failed: ") + std::strerror(errno);
            return nullptr;
        }
        void* address = shmat(info.shmid, nullptr, 0);
        // shmat signals failure with -1, not null. shmaddr is left null in that case, which keeps
        // the destructor from detaching an address that was never mapped.
        if (address == reinterpret_cast<void*>(-1)) {
            error = std::string("shmat failed: ") + std::strerror(errno);
            return nullptr;
        }
        info.shmaddr = static_cast<char*>(address);
        info.readOnly = False;

        Display* display = connection.display();
        XErrorTrap trap(display);
        const bool sent = XShmAttach(display, &info) != 0;
        // XShmAttach just queues a request, and a refusal comes back later as an X error. The sync
        // brings it in, and it also has to finish before the segment is marked for removal, since
        // a marked segment need not accept new attaches.
        const std::string failure = trap.check(XErrorTrap::Wait::Sync);
        segment->removeSegment();  // the server has attached it (or never will)
        // The lost() test is needed besides the trap: a broken connection delivers no X error, so
        // the failure text can be empty.
        if (!sent || !failure.empty() || connection.lost()) {
            error = "XShmAttach failed" + (failure.empty() ? std::string() : ": " + failure);
            return nullptr;
        }
        segment->attached_ = true;
        return segment;
    }

    // The server lets go first, while the connection still works, then this process unmaps. The
    // final removal matters when create() gave up before marking the segment; otherwise the id is
    // already -1 and nothing happens.
    ~SharedSegment() {
        if (attached_ && !connection_.lost()) {
            XErrorTrap trap(connection_.display());
            XShmDetach(connection_.display(), &info_);
            trap.check(XErrorTrap::Wait::Sync);
        }
        if (info_.shmaddr != nullptr) shmdt(info_.shmaddr);
        removeSegment();
    }

    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    // SharedImage keeps a pointer to this structure inside its XImage, so the segment must stay at
    // one address for as long as that image is used.
    XShmSegmentInfo& info() { return info_; }
    std::uint8_t* data() const { return reinterpret_cast<std::uint8_t*>(info_.shmaddr); }
    std::size_t size() const { return size_; }

private:
    SharedSegment(X11Connection& connection, std::size_t bytes) : connection_(connection), size_(bytes) {
        // 0 is a valid segment id, so the zeroed structure would look as if it owned one; -1
        // stands for none.
        info_.shmid = -1;
    }

    void removeSegment() {
        if (info_.shmid >= 0) shmctl(info_.shmid, IPC_RMID, nullptr);
        info_.shmid = -1;
    }

    // Used by the destructor, so a segment must be destroyed before its connection.
    X11Connection& connection_;
    XShmSegmentInfo info_{};
    // The number of bytes asked for, which grabStrips() compares with its need to decide whether
    // the segment can be reused.
    std::size_t size_;
    bool attached_ = false;
};

// The whole screen as an XImage over a shared segment.
class X11Captor::SharedImage {
public:
    // The image is made first, without pixels, because Xlib decides the row length; the segment is
    // then sized as bytes_per_line times the height.
    static std::unique_ptr<SharedImage> create(X11Connection& connection, int width, int height, std::string& error) {
        std::unique_ptr<SharedImage> shared(new SharedImage);
        Display* display = connection.display();
        const int screen = DefaultScreen(display);
        XShmSegmentInfo header{};
        shared->image_ = XShmCreateImage(display, DefaultVisual(display, screen),
                                         static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                                         &header, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (shared->image_ == nullptr) {
            error = "XShmCreateImage failed";
            return nullptr;
        }
        const std::size_t bytes =
            static_cast<std::size_t>(shared->image_->bytes_per_line) * static_cast<std::size_t>(height);
        shared->segment_ = SharedSegment::create(connection, bytes, error);
        if (!shared->segment_) return nullptr;
        shared->image_->data = shared->segment_->info().shmaddr;
        // XShmGetImage finds the segment through obdata. Until here it points to the local header,
        // which is gone once this function returns.
        shared->image_->obdata = reinterpret_cast<char*>(&shared->segment_->info());
        return shared;
    }

    // The body runs before the members are destroyed, so the image goes while the segment it
    // refers to still exists.
    ~SharedImage() {
        if (image_ != nullptr) {
            image_->data = nullptr;  // not Xlib's to free
            XDestroyImage(image_);
        }
    }

    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    XImage* image() const { return image_; }

private:
    SharedImage() = default;

    XImage* image_ = nullptr;
    std::unique_ptr<SharedSegment> segment_;
};

// Here XDestroyImage frees the pixels too, since XGetImage had Xlib allocate them; SharedImage has
// to prevent just that.
void X11Captor::ImageDestroyer::operator()(_XImage* image) const { XDestroyImage(image); }

X11Captor::X11Captor() : X11Captor(Options{}) {}

X11Captor::X11Captor(Options options) : options_(options) {}

X11Captor::~X11Captor() { release(); }

// May be called at any time, also twice. The damage objects, images and segments go before the
// connection because freeing them can still talk to the server. The copy counters and
// usedSharedMemory_ keep their values.
void X11Captor::release() {
    // On a lost connection no request can be sent, so the ids are merely forgotten below.
    if (connection_ && !connection_->lost() && damage_ != 0) {
        Display* display = connection_->display();
        XErrorTrap trap(display);
        XDamageDestroy(display, damage_);
        XFixesDestroyRegion(display, damageRegion_);
        trap.check(XErrorTrap::Wait::Sync);
    }
    damage_ = 0;
    damageRegion_ = 0;
    damaged_ = false;
    plain_.reset();
    shared_.reset();
    strips_.reset();
    format_.reset();
    connection_.reset();
    // A later connection may reach a server that can share memory, so the verdict on this one is
    // dropped with it.
    sharedUnavailable_ = false;
    screen_ = {};
    forgetPlan();
}

// After true, connection_ is null and the error text has been replaced, so callers must return
// without touching the display. On false the error is left as it was.
bool X11Captor::lostConnection(std::string& error) {
    if (!connection_ || !connection_->lost()) return false;
    release();
    error = "the connection to the X display was lost";
    return true;
}

bool X11Captor::connect(std::string& error) {
    // A connection found dead is torn down and reopened in the same call, so one loss does not
    // disable the captor.
    if (connection_ && connection_->lost()) release();
    if (connection_) return true;
    connection_ = X11Connection::open(error);
    if (!connection_) return false;
    Display* display = connection_->display();
    if (!options_.useSharedMemory || XShmQueryExtension(display) == False) sharedUnavailable_ = true;
    {
        XErrorTrap trap(display);
        // Selected before the size is first read: a resize between the two then arrives as an
        // event and is not missed.
        XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
        const std::string failure = trap.check(XErrorTrap::Wait::Sync);
        if (!failure.empty() || connection_->lost()) {
            error = "cannot follow the size of the root window: " + failure;
            connection_.reset();
            return false;
        }
    }
    screen_ = {};
    // Damage serves the strip path alone, and that path needs shared memory, so without it there
    // is nothing to follow.
    if (options_.followDamage && !sharedUnavailable_) followDamage();
    return true;
}

// Leaving early is no error: damage_ stays 0 and grabStrips() then copies each strip every time.
void X11Captor::followDamage() {
    Display* display = connection_->display();
    int eventBase = 0;
    int errorBase = 0;
    int major = 1;
    int minor = 1;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase) || !XDamageQueryVersion(display, &major, &minor))
        return;
    int fixesEvents = 0;
    int fixesErrors = 0;
    // Regions came with version 2 of XFixes. The call overwrites these numbers with what the
    // server agrees to, so they are compared again after it.
    int fixesMajor = 2;
    int fixesMinor = 0;
    if (!XFixesQueryExtension(display, &fixesEvents, &fixesErrors) ||
        !XFixesQueryVersion(display, &fixesMajor, &fixesMinor) || fixesMajor < 2)
        return;
    XErrorTrap trap(display);
    // One event when the damage turns from nothing to something; taking the damage
    // empties it again.
    const Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
    // Starts empty and is refilled by each takeDamage(), which saves creating a region per call.
    const XserverRegion region = XFixesCreateRegion(display, nullptr, 0);
    // The members are set only after both objects are known to exist, as a nonzero damage_ is what
    // switches damage following on.
    if (!trap.check(XErrorTrap::Wait::Sync).empty() || connection_->lost()) return;
    damage_ = damage;
    damageRegion_ = region;
    damageEventBase_ = eventBase;
    // Nothing is known of drawing done before the damage object existed, so the first strip copy
    // has to take the damage.
    damaged_ = true;
}

// The loss test comes first because it releases the connection and puts its own reason in place of
// the failed read's.
bool X11Captor::readScreenSize(std::string& error) {
    const std::optional<ScreenSize> size = connection_->rootWindowSize(error);
    if (lostConnection(error)) return false;
    if (!size) return false;
    screen_ = *size;
    return true;
}

// Must run before screen_ or damaged_ is relied on. Extension event codes are assigned by the
// server, hence the base plus XDamageNotify. Reading events can itself reveal a lost connection,
// so callers check for that next.
void X11Captor::takeScreenChanges() {
    connection_->takeQueuedEvents(screen_, [this](int eventType) {
        if (damage_ != 0 && eventType == damageEventBase_ + XDamageNotify) damaged_ = true;
    });
}

// Takes the whole screen at full size whatever the scale, and says so through frame.scaled.
bool X11Captor::grab(float /*scale*/, GrabbedFrame& frame, std::string& error) {
    if (!connect(error)) return false;
    takeScreenChanges();
    if (lostConnection(error)) return false;
    if (screen_.width == 0 && !readScreenSize(error)) return false;

    const XImage* image = nullptr;
    usedSharedMemory_ = false;
    if (!sharedUnavailable_) {
        // Kept apart from the caller's error, so that a shared copy that fails and a plain one
        // that succeeds leave no message behind.
        std::string sharedError;
        if (grabShared(screen_.width, screen_.height, sharedError)) {
            image = shared_->image();
            usedSharedMemory_ = true;
        } else if (lostConnection(error)) {
            return false;
        } else if (screen_.width == 0 && !readScreenSize(error)) {
            // A failed shared copy sets the width to 0, so the plain copy below is asked for at
            // the current size and not at the one that just failed.
            return false;
        }
    }
    if (image == nullptr) {
        if (!grabPlain(screen_.width, screen_.height, error)) {
            if (!lostConnection(error)) screen_.width = 0;  // the screen may have shrunk: read its size anew
            return false;
        }
        image = plain_.get();
    }
    frame.scaled = false;
    // The view points into shared_ or plain_, so it holds until the next grab or release.
    return describe(*image, frame.view, error);
}

bool X11Captor::grabShared(int width, int height, std::string& error) {
    Display* display = connection_->display();
    // The image is reused from call to call while the size stays the same; a resize needs a
    // segment of another length.
    if (shared_ && (shared_->image()->width != width || shared_->image()->height != height)) shared_.reset();
    if (!shared_) {
        shared_ = SharedImage::create(*connection_, width, height, error);
        if (!shared_) {
            // The server cannot reach our memory (another machine, another IPC
            // namespace): copy over the connection from now on.
            if (!connection_->lost()) sharedUnavailable_ = true;
            return false;
        }
    }
    XErrorTrap trap(display);
    const bool copied = XShmGetImage(display, DefaultRootWindow(display), shared_->image(), 0, 0, AllPlanes) != 0;
    // XShmGetImage waits for its reply, and an error would arrive in its place, so no extra sync
    // is spent here.
    const std::string failure = trap.check(XErrorTrap::Wait::ForReplies);
    if (!copied || !failure.empty() || connection_->lost()) {
        error = "XShmGetImage failed" + (failure.empty() ? std::string() : ": " + failure);
        shared_.reset();  // set up afresh next time, at the size read anew
        screen_.width = 0;
        return false;
    }
    ++copyRequests_;
    copiedPixels_ += static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    return true;
}

// The previous image is freed before the new one is requested, so two full screens are not held at
// once and a failure leaves none.
bool X11Captor::grabPlain(int width, int height, std::string& error) {
    Display* display = connection_->display();
    plain_.reset();
    XErrorTrap trap(display);
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    const std::string failure = trap.check(XErrorTrap::Wait::ForReplies);
    // Owned before the checks, so an image that came together with an error is freed too.
    plain_.reset(image);
    if (image == nullptr || !failure.empty()) {
        error = "XGetImage failed" + (failure.empty() ? std::string() : ": " + failure);
        plain_.reset();
        return false;
    }
    ++copyRequests_;
    copiedPixels_ += static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    return true;
}

bool X11Captor::describe(const XImage& image, FrameView& view, std::string& error) const {
    // A row length of zero or less is refused because it is converted to an unsigned stride below.
    if ((image.bits_per_pixel != 24 && image.bits_per_pixel != 32) || image.data == nullptr ||
        image.bytes_per_line <= 0) {
        error = "unsupported screen format: " + std::to_string(image.bits_per_pixel) + " bits per pixel";
        return false;
    }
    PixelLayout layout;
    if (!channelBytes(image.bits_per_pixel, image.byte_order, image.red_mask, image.green_mask, image.blue_mask,
                      layout)) {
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

// ---- Strips ---------------------------------------------------------------------------

bool X11Captor::copiesStrips() const {
    // Before the first connection this can say yes although the server shares no memory;
    // grabStrips() then refuses, since connect() has found out by that time.
    return options_.copyOnlyAreas && options_.useSharedMemory && !sharedUnavailable_;
}

// Width and height are written on success only. The strip plan must be made from this size, as
// grabStrips() compares it with screen_.
bool X11Captor::screenSize(int& width, int& height, std::string& error) {
    if (!connect(error)) return false;
    takeScreenChanges();
    if (lostConnection(error)) return false;
    if (screen_.width == 0 && !readScreenSize(error)) return false;
    width = screen_.width;
    height = screen_.height;
    return true;
}

// Works out the layout without having an image, because the strips are requested through xcb and
// come as bare bytes.
bool X11Captor::readPixmapFormat(std::string& error) {
    Display* display = connection_->display();
    const int screen = DefaultScreen(display);
    const int depth = DefaultDepth(display, screen);
    PixmapFormat format;
    // From what the server said at connection time: no round trip.
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    for (int i = 0; formats != nullptr && i < count; ++i) {
        if (formats[i].depth == depth) {
            format.bitsPerPixel = formats[i].bits_per_pixel;
            format.scanlinePad = formats[i].scanline_pad;
        }
    }
    if (formats != nullptr) XFree(formats);
    const Visual* visual = DefaultVisual(display, screen);
    // If no format has the root's depth, the pad is still 0 and is refused here. A pad in whole
    // bytes lets stripStride() divide by 8 without a remainder.
    if (format.scanlinePad <= 0 || format.scanlinePad % 8 != 0 ||
        !channelBytes(format.bitsPerPixel, ImageByteOrder(display), visual->red_mask, visual->green_mask,
                      visual->blue_mask, format.layout)) {
        error = "unsupported screen format: depth " + std::to_string(depth) + ", " +
                std::to_string(format.bitsPerPixel) + " bits per pixel";
        return false;
    }
    format_ = format;
    return true;
}

// Bytes per row, padded as the server pads them; format_ must be set. A strip 101 pixels wide at
// 24 bits with a 32-bit pad has 2424 bits, rounded up to 76 * 32 = 2432, so 304 bytes and not 303.
std::size_t X11Captor::stripStride(int width) const {
    const auto bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(format_->bitsPerPixel);
    const auto pad = static_cast<std::size_t>(format_->scanlinePad);
    return (bits + pad - 1) / pad * pad / 8;
}

// The damage is emptied before the strips are copied. Drawing that lands in between is reported
// again and at worst copied twice; the other order would lose it. Entries already true in copied
// stay true.
bool X11Captor::takeDamage(const BandPlan& plan, std::vector<bool>& copied, std::string& error) {
    Display* display = connection_->display();
    XErrorTrap trap(display);
    // Empties the damage into the region; what is drawn from now on reports anew.
    XDamageSubtract(display, damage_, None, damageRegion_);
    int count = 0;
    XRectangle bounds{};
    XRectangle* rects = XFixesFetchRegionAndBounds(display, damageRegion_, &count, &bounds);
    const std::string failure = trap.check(XErrorTrap::Wait::ForReplies);
    if (!failure.empty() || connection_->lost()) {
        if (rects != nullptr) XFree(rects);
        error = "cannot take what changed on the screen" + (failure.empty() ? std::string() : ": " + failure);
        return false;
    }
    // Cleared only after the server has answered, so a failed attempt leaves the damage marked as
    // still to be taken.
    damaged_ = false;
    // A region of many pieces is taken as its bounds: a little more copying, far fewer
    // comparisons.
    constexpr int kMostRectangles = 64;
    // With 64 pieces each is compared; with 65 a single comparison with the bounds replaces them.
    const XRectangle* pieces = count > kMostRectangles ? &bounds : rects;
    const int pieceCount = count > kMostRectangles ? 1 : count;
    // Only what the spans read counts: drawing between the side bands changes nothing
    // they read, though their strip spans it.
    for (const GridSpan& span : plan.spans) {
        if (span.strip >= copied.size()) continue;
        for (int k = 0; k < pieceCount && !copied[span.strip]; ++k)
            copied[span.strip] = intersects(span.source, pieces[k]);
    }
    if (rects != nullptr) XFree(rects);
    return true;
}

// Expects images and copied to have an entry per strip of the plan. Without fresh, strips that are
// not copied keep their pixels from the previous call, which works because the same plan gives the
// same offsets; a different plan needs fresh.
bool X11Captor::grabStrips(const BandPlan& plan, bool fresh, std::vector<StripImage>& images,
                           std::vector<bool>& copied, PixelLayout& layout, const StripArrived& arrived,
                           std::string& error) {
    if (!connection_ || sharedUnavailable_) {
        error = "no shared memory to copy strips into";
        return false;
    }
    // Events may have changed screen_ since the plan was made, and its rectangles could then reach
    // outside the root window.
    if (plan.screenWidth != screen_.width || plan.screenHeight != screen_.height) {
        error = "the screen size changed";
        return false;
    }
    if (!format_ && !readPixmapFormat(error)) return false;

    std::vector<std::size_t> offsets(plan.strips.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < plan.strips.size(); ++i) {
        const ScreenRect& r = plan.strips[i];
        images[i].stride = stripStride(r.width);
        offsets[i] = total;
        // Strips lie one after another, each starting on a multiple of 64: ten rows of 304 bytes
        // take 3040, so the next strip starts at 3072.
        total += alignedTo64(images[i].stride * static_cast<std::size_t>(r.height));
    }
    if (!strips_ || strips_->size() < total) {
        strips_.reset();
        // An empty plan needs 0 bytes, which shmget refuses, hence the minimum of 64.
        strips_ = SharedSegment::create(*connection_, std::max<std::size_t>(total, 64), error);
        if (!strips_) {
            if (!lostConnection(error)) sharedUnavailable_ = true;
            return false;
        }
        fresh = true;  // nothing of earlier copies is in the new segment
    }
    for (std::size_t i = 0; i < plan.strips.size(); ++i) images[i].data = strips_->data() + offsets[i];

    // Taken even when fresh makes every strip be copied anyway: otherwise the old damage would
    // cause needless copies next time.
    if (damage_ != 0 && (fresh || damaged_)) {
        if (!takeDamage(plan, copied, error)) {
            // Called for its effect: if the connection is gone, it releases everything and
            // replaces the error.
            lostConnection(error);
            return false;
        }
    }
    // Without damage following there is no telling what changed, so everything counts as changed.
    if (fresh || damage_ == 0) std::fill(copied.begin(), copied.end(), true);

    layout = format_->layout;
    // All requests first, then all replies: one wait for the lot, and each strip is
    // shrunk while the server copies the next.
    xcb_connection_t* xcb = XGetXCBConnection(connection_->display());
    const Window root = DefaultRootWindow(connection_->display());
    // Xlib attached the segment, but its id is valid for xcb as well because both use the same
    // connection.
    const auto shmseg = static_cast<xcb_shm_seg_t>(strips_->info().shmseg);
    std::vector<xcb_shm_get_image_cookie_t> cookies;
    // cookies[k] belongs to strip sent[k]: if strips 0 and 2 are copied, sent is {0, 2} and the
    // second reply is for strip 2.
    std::vector<std::size_t> sent;
    for (std::size_t i = 0; i < plan.strips.size(); ++i) {
        if (!copied[i]) continue;
        const ScreenRect& r = plan.strips[i];
        cookies.push_back(xcb_shm_get_image(xcb, static_cast<xcb_drawable_t>(root), static_cast<std::int16_t>(r.x),
                                            static_cast<std::int16_t>(r.y), static_cast<std::uint16_t>(r.width),
                                            static_cast<std::uint16_t>(r.height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                            shmseg, static_cast<std::uint32_t>(offsets[i])));
        sent.push_back(i);
    }
    std::string failure;
    // The loop goes on after a failure so that each reply is collected and freed; the first
    // failure is kept, and arrived() is not called after it.
    for (std::size_t k = 0; k < cookies.size(); ++k) {
        xcb_generic_error_t* replyError = nullptr;
        // Errors of these requests come back through replyError and not through Xlib's error
        // handler, so no XErrorTrap is needed.
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(xcb, cookies[k], &replyError);
        const ScreenRect& r = plan.strips[sent[k]];
        if (reply == nullptr) {
            if (failure.empty()) {
                failure = replyError != nullptr ? "X error " + std::to_string(replyError->error_code)
                                                : std::string("no reply");
            }
        } else if (reply->size != images[sent[k]].stride * static_cast<std::size_t>(r.height)) {
            // Another size means the server's rows differ from stripStride(), and reading them
            // with our stride would shift the pixels.
            if (failure.empty()) {
                failure = "the server wrote " + std::to_string(reply->size) + " bytes for a strip of " +
                          std::to_string(r.width) + " x " + std::to_string(r.height);
            }
        } else if (failure.empty()) {
            // Runs while the server may still be writing later strips, so the callback can rely on
            // this strip's bytes but not on those of strips yet to arrive.
            arrived(sent[k]);
        }
        std::free(reply);
        std::free(replyError);
    }
    // Counts requests that failed too, unlike the whole-screen paths, which count after success.
    copyRequests_ += cookies.size();
    // xcb is asked directly: a loss met in xcb calls does not run the Xlib handler that sets
    // lost().
    if (xcb_connection_has_error(xcb) != 0) {
        release();
        error = "the connection to the X display was lost";
        return false;
    }
    if (!failure.empty()) {
        error = "copying the screen failed: " + failure;
        screen_.width = 0;  // the screen may have changed size: read it anew
        return false;
    }
    // Counts the strips sent in this call: 1920 x 40 and 1920 x 20 add 115200, and a call that
    // found nothing drawn adds 0.
    for (std::size_t i : sent) copiedPixels_ += plan.strips[i].width * static_cast<unsigned long long>(plan.strips[i].height);
    usedSharedMemory_ = true;
    return true;
}

}  // namespace pixgrab
