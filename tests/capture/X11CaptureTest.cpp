// The library as the application uses it, on a private X server: known colours are
// painted at known places, the built library is loaded from the executable's folder
// and its exports are called.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Printers.h"
#include "WorkerAreas.h"
#include "XvfbDisplay.h"
#include "native/NativeLibrary.h"
#include "x11/X11Captor.h"
#include "x11/X11ScreenSize.h"

// After the test headers: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>

namespace pixgrab {
namespace {

// Looks up the library's exports by name and keeps them as typed pointers. The compiler cannot
// check these signatures against the library: a wrong parameter or return type still builds and
// goes wrong only when the export is called. The pointers are usable just as long as the library
// they came from stays loaded.
struct Exports {
    explicit Exports(const luxa::NativeLibrary& lib)
        : getScreenImgW(lib.function<std::int32_t (*)()>("getScreenImgW")),
          getScreenImgH(lib.function<std::int32_t (*)()>("getScreenImgH")),
          isDxgiSupported(lib.function<bool (*)()>("isDxgiSupported")),
          initDxgi(lib.function<std::int32_t (*)()>("initDxgi")),
          mallocInt32Array(lib.function<std::int32_t* (*)(std::int32_t)>("mallocInt32Array")),
          freeInt32(lib.function<void (*)(std::int32_t*)>("freeInt32")),
          colors(lib.function<ColorFn>("getThemColorToScaleRate")),
          colorsCpu(lib.function<ColorFn>("getThemColorToScaleRateCpu")),
          colorsGpu(lib.function<ColorFn>("getThemColorToScaleRateGpu")),
          releaseImg(lib.function<void (*)()>("releaseImg")),
          getScreenImg(lib.function<void* (*)()>("getScreenImg")),
          getScreenImgToScale(lib.function<void* (*)()>("getScreenImgToScale")),
          getScreenImgToScaleRate(lib.function<void* (*)(float)>("getScreenImgToScaleRate")),
          add(lib.function<std::int32_t (*)(std::int32_t, std::int32_t)>("add")) {}

    using ColorFn = std::int32_t* (*)(float, std::int32_t*, std::int32_t);
    std::int32_t (*getScreenImgW)();
    std::int32_t (*getScreenImgH)();
    bool (*isDxgiSupported)();
    std::int32_t (*initDxgi)();
    std::int32_t* (*mallocInt32Array)(std::int32_t);
    void (*freeInt32)(std::int32_t*);
    // The colour exports share one signature: the scale, the areas as a flat int array, and the
    // number of ints in it, which is four times the number of areas. The result holds three ints
    // per area, or is null.
    ColorFn colors;
    ColorFn colorsCpu;
    ColorFn colorsGpu;
    void (*releaseImg)();
    void* (*getScreenImg)();
    void* (*getScreenImgToScale)();
    void* (*getScreenImgToScaleRate)(float);
    std::int32_t (*add)(std::int32_t, std::int32_t);
};

// Channels run from 0 to 255 but are kept as ints, so a value out of range in a result shows up in
// a comparison instead of wrapping round to a plausible one.
struct Color {
    int r, g, b;
    // Packs the channels as 0xRRGGBB, the layout the 24-bit screen of these tests is painted in:
    // kMagenta gives 0xC800C8. A channel above 255 would spill into its neighbour.
    unsigned long pixel() const { return (static_cast<unsigned long>(r) << 16) | (g << 8) | b; }
    friend bool operator==(const Color&, const Color&) = default;
};
std::ostream& operator<<(std::ostream& os, const Color& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kBlue{0, 0, 255};
constexpr Color kYellow{255, 255, 0};
constexpr Color kMagenta{200, 0, 200};

// The screen: one colour per quadrant, and a magenta square in the top-right one.
Color expectedAt(int screenX, int screenY) {
    // Tested before the quadrants, because the square lies inside the green one. The bounds are
    // half open, like the painted rectangle: x 1599 is still magenta, x 1600 is green again.
    if (screenX >= 1500 && screenX < 1600 && screenY >= 200 && screenY < 300) return kMagenta;
    if (screenY < 540) return screenX < 960 ? kRed : kGreen;
    return screenX < 960 ? kBlue : kYellow;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own X server and a
// freshly painted screen. The environment and the loaded library's state belong to the process and
// outlive a test, which is why SetUp sets DISPLAY and releases the library's results again.
class X11Capture : public testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp here and the test body is not run, but TearDown still is, with
        // painter_ and lib_ null.
        if (!xvfb_.ok()) GTEST_SKIP() << xvfb_.error();
        // Must come before the connection is opened: XOpenDisplay(nullptr) takes the server's name
        // from DISPLAY, and so does the library's own connection in this process.
        setenv("DISPLAY", xvfb_.name().c_str(), 1);
        painter_ = XOpenDisplay(nullptr);
        ASSERT_NE(painter_, nullptr);
        const Window root = DefaultRootWindow(painter_);
        GC gc = XCreateGC(painter_, root, 0, nullptr);
        auto fill = [&](Color c, int x, int y, unsigned w, unsigned h) {
            XSetForeground(painter_, gc, c.pixel());
            XFillRectangle(painter_, root, gc, x, y, w, h);
        };
        // The quadrants go first and the magenta square last, since it paints over part of the
        // green one. The same numbers are repeated in expectedAt, so the two must change together.
        fill(kRed, 0, 0, 960, 540);
        fill(kGreen, 960, 0, 960, 540);
        fill(kBlue, 0, 540, 960, 540);
        fill(kYellow, 960, 540, 960, 540);
        fill(kMagenta, 1500, 200, 100, 100);
        XFreeGC(painter_, gc);
        // Waits until the server has carried out the drawing. The library reads the screen over
        // another connection, and without this its capture could overtake the requests still
        // queued on this one.
        XSync(painter_, False);
        library_ = std::make_unique<luxa::NativeLibrary>(luxa::NativeLibrary::open("pixgrab"));
        lib_ = std::make_unique<Exports>(*library_);
        lib_->releaseImg();  // nothing left from another test in this process
    }
    // Either pointer may be null after a skipped or failed SetUp. The painter's connection is
    // closed here while the server still runs, as xvfb_ is destroyed later with the fixture.
    void TearDown() override {
        if (lib_) lib_->releaseImg();
        if (painter_ != nullptr) XCloseDisplay(painter_);
    }

    // Calls a colour export as the screen worker does: the areas go through a block
    // from the library's allocator, the colours are read, the block is given back.
    std::vector<Color> capture(Exports::ColorFn fn, float scale, const std::vector<std::int32_t>& areas) {
        // The exports take the number of ints, not of areas: 512 for the worker's 128 areas.
        const auto n = static_cast<std::int32_t>(areas.size());
        std::int32_t* buffer = lib_->mallocInt32Array(n);
        EXPECT_NE(buffer, nullptr);
        // The expectation above records a failure but does not stop, and the ASSERT macros cannot
        // be used in a function that returns a value, so the null case has to leave by hand.
        if (buffer == nullptr) return {};
        std::copy(areas.begin(), areas.end(), buffer);
        // The result is the library's and is not freed here. Its values are copied into colors, so
        // what the test keeps stays valid after later calls or a release.
        const std::int32_t* result = fn(scale, buffer, n);
        std::vector<Color> colors;
        if (result != nullptr) {
            // Reads whole triples only: 512 ints are 128 areas and 384 result ints, so the last i
            // is 381 and the last int read is 383. A null result gives an empty vector, which is
            // how the tests recognise a failed call.
            for (std::size_t i = 0; i + 2 < areas.size() / 4 * 3; i += 3)
                colors.push_back({result[i], result[i + 1], result[i + 2]});
        }
        lib_->freeInt32(buffer);
        return colors;
    }

    // The order of these members matters, because they are destroyed in reverse: first the export
    // pointers, then the library they point into, and the server last.
    luxa::test::XvfbDisplay xvfb_{1920, 1080, 24};
    Display* painter_ = nullptr;
    std::unique_ptr<luxa::NativeLibrary> library_;
    std::unique_ptr<Exports> lib_;
};

// The Desktop Duplication exports exist on this platform too, so that callers can look them up,
// but they report no support and a zero result.
TEST_F(X11Capture, ReportsTheScreenSizeAndNoDesktopDuplication) {
    EXPECT_EQ(lib_->getScreenImgW(), 1920);
    EXPECT_EQ(lib_->getScreenImgH(), 1080);
    EXPECT_FALSE(lib_->isDxgiSupported());
    EXPECT_EQ(lib_->initDxgi(), 0);
    EXPECT_EQ(lib_->add(2, 3), 5);
}

// Sends the worker's real areas through the default colour export and compares each full-grid area
// with the colour painted at its middle.
TEST_F(X11Capture, EachWorkerAreaGetsTheColourPaintedUnderIt) {
    const std::vector<std::int32_t> areas = test::workerAreas(1920, 1080, 0.1);
    ASSERT_EQ(areas.size(), 512u);
    const std::vector<Color> colors = capture(lib_->colors, 0.1f, areas);
    ASSERT_EQ(colors.size(), 128u);
    // The full-grid layout (the first 32 areas) lines up with the quadrants: each of
    // its areas lies in one of them.
    for (std::size_t i = 0; i < 32; ++i) {
        // An area is x0, y0, x1, y1 in pixels of the shrunk image, so its middle is multiplied by
        // 10 to get back to the screen. Area 0 is 96, 94, 120, 108: its middle is 108, 101, which
        // is 1080, 1010 on the screen and yellow.
        const std::int32_t* a = &areas[4 * i];
        const int midX = (a[0] + a[2]) / 2 * 10;
        const int midY = (a[1] + a[3]) / 2 * 10;
        EXPECT_EQ(colors[i], expectedAt(midX, midY)) << "area " << i << ": " << a[0] << "," << a[1] << "," << a[2]
                                                     << "," << a[3];
        // On a 16:9 screen the 16:9 layout is the full grid again.
        EXPECT_EQ(colors[32 + i], colors[i]) << "area " << i;
    }
    // The 4:3 layout's left band lies in the red and blue quadrants.
    EXPECT_EQ(colors[96 + 22], kRed);
    // The 4:3 layout is the fourth and starts at 96. Its left areas follow 4 bottom, 6 right and
    // 12 top ones, so they are 22 to 27 from the top down. With bars of 240 pixels they span x 240
    // to 480, and number 27 covers y 900 to 1080.
    EXPECT_EQ(colors[96 + 27], kBlue);
}

TEST_F(X11Capture, AreasAreInPixelsOfTheShrunkImage) {
    // The magenta square, 1500..1600 x 200..300 on the screen, at two scales.
    EXPECT_EQ(capture(lib_->colorsCpu, 0.1f, {150, 20, 160, 30, 20, 80, 40, 100}),
              (std::vector<Color>{kMagenta, kBlue}));
    // At 0.05 one grid pixel stands for 20 screen pixels, so the same square is now 75 to 80 by 10
    // to 15. The second area is 1200 to 1400 by 0 to 100 on the screen, which is green.
    EXPECT_EQ(capture(lib_->colorsCpu, 0.05f, {75, 10, 80, 15, 60, 0, 70, 5}),
              (std::vector<Color>{kMagenta, kGreen}));
    // The bottom-right corner pixel of the grid.
    EXPECT_EQ(capture(lib_->colorsCpu, 0.1f, {191, 107, 192, 108}), (std::vector<Color>{kYellow}));
}

TEST_F(X11Capture, AreasOffTheImageAreBlackOrClipped) {
    // The shrunk image is 192 x 108. The first area starts at x 200, wholly outside, and gives
    // black. The second is cut to 180..192 x 100..108 and the third to 0..10 x 0..10, and both are
    // averaged over what is left.
    EXPECT_EQ(capture(lib_->colorsCpu, 0.1f, {200, 0, 300, 50, 180, 100, 500, 500, -40, -40, 10, 10}),
              (std::vector<Color>{{0, 0, 0}, kYellow, kRed}));
}

// The order of the calls is the test: the GPU export has nothing to return until another export
// has captured, and then repeats that result as long as the number of areas is the same.
TEST_F(X11Capture, TheGpuExportFallsBackAsWithoutDesktopDuplication) {
    const std::vector<std::int32_t> areas{0, 0, 10, 10};
    testing::internal::CaptureStderr();
    // SetUp has released the library's results, so a capture made by an earlier test cannot make
    // this call succeed.
    EXPECT_TRUE(capture(lib_->colorsGpu, 0.1f, areas).empty()) << "no capture has succeeded yet";
    const std::vector<Color> cpu = capture(lib_->colorsCpu, 0.1f, areas);
    EXPECT_EQ(cpu, std::vector<Color>{kRed});
    EXPECT_EQ(capture(lib_->colorsGpu, 0.1f, areas), cpu) << "keeps the previous colours";
    // Two areas need six ints while the kept result has three, so handing it out would let the
    // caller read past its end.
    EXPECT_TRUE(capture(lib_->colorsGpu, 0.1f, {0, 0, 10, 10, 0, 0, 5, 5}).empty())
        << "but never a result of another length";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Captured image failed"), std::string::npos);
}

// Uses the GPU export as a probe: it can only repeat an earlier result, so an empty answer shows
// that the release really dropped it.
TEST_F(X11Capture, ReleaseDropsTheResultAndTheNextCallStartsAfresh) {
    const std::vector<std::int32_t> areas{0, 0, 10, 10};
    EXPECT_EQ(capture(lib_->colors, 0.1f, areas), std::vector<Color>{kRed});
    lib_->releaseImg();
    lib_->releaseImg();  // twice in a row frees nothing the second time
    testing::internal::CaptureStderr();
    EXPECT_TRUE(capture(lib_->colorsGpu, 0.1f, areas).empty()) << "no previous result after releaseImg";
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(capture(lib_->colors, 0.1f, areas), std::vector<Color>{kRed});
}

TEST_F(X11Capture, AllocatesEightBytesPerElementAndRefusesNegativeCounts) {
    std::int32_t* block = lib_->mallocInt32Array(512);
    ASSERT_NE(block, nullptr);
    // Writes 1024 ints of four bytes, 4096 bytes in all, into a block asked for as 512 elements:
    // this is the eight bytes per element.
    for (int i = 0; i < 1024; ++i) block[i] = i;  // AddressSanitizer checks the room
    lib_->freeInt32(block);
    EXPECT_EQ(lib_->mallocInt32Array(-1), nullptr);
    // A count of zero is not a failure: it gives a block that is not null and has to be given back
    // like another.
    std::int32_t* empty = lib_->mallocInt32Array(0);
    EXPECT_NE(empty, nullptr);
    lib_->freeInt32(empty);
    lib_->freeInt32(nullptr);
}

// Checks only whether a pointer comes back and does not look behind it. A scale of zero leaves no
// image to make and must give null.
TEST_F(X11Capture, TheImageExportsCaptureAndDiscard) {
    EXPECT_NE(lib_->getScreenImg(), nullptr);
    EXPECT_NE(lib_->getScreenImgToScale(), nullptr);
    EXPECT_NE(lib_->getScreenImgToScaleRate(0.1f), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(lib_->getScreenImgToScaleRate(0.0f), nullptr);
    testing::internal::GetCapturedStderr();
}

TEST_F(X11Capture, WithoutADisplayEveryCallFailsClearly) {
    lib_->releaseImg();
    // Affects connections opened from now on. The painter's stays open, and the next test's SetUp
    // sets the variable again.
    unsetenv("DISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_EQ(lib_->getScreenImgW(), 0);
    EXPECT_EQ(lib_->getScreenImgH(), 0);
    EXPECT_TRUE(capture(lib_->colors, 0.1f, {0, 0, 10, 10}).empty());
    EXPECT_EQ(lib_->getScreenImg(), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Captured image failed"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cannot open the X display"), std::string::npos) << errors;
}

// The root window's structure event a change of screen size brings, sent by hand.
void announceScreenSize(Display* display, int width, int height) {
    XEvent event{};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.display = display;
    event.xconfigure.event = DefaultRootWindow(display);
    event.xconfigure.window = DefaultRootWindow(display);
    event.xconfigure.width = width;
    event.xconfigure.height = height;
    // The server passes the event to clients that selected structure events on the root window at
    // this moment, so a reader must already be connected. The server's real screen keeps its size;
    // only listeners to the event see the new one.
    XSendEvent(display, DefaultRootWindow(display), False, StructureNotifyMask, &event);
    XSync(display, False);
}

TEST_F(X11Capture, TheSizeExportsFollowAScreenChangeOnTheirKeptConnection) {
    // This first read also makes the library connect and listen. Without it the announcement would
    // reach nobody and the next read would find the old size.
    EXPECT_EQ(lib_->getScreenImgW(), 1920);
    announceScreenSize(painter_, 1280, 720);
    // A connection opened per call would read 1920 x 1080 from the server's setup.
    EXPECT_EQ(lib_->getScreenImgW(), 1280);
    EXPECT_EQ(lib_->getScreenImgH(), 720);
}

// Uses the reader class directly, because its count of opened connections is not among the
// library's exports.
TEST_F(X11Capture, TheScreenSizeIsReadOverOneConnection) {
    X11ScreenSize reader;
    std::string error;
    for (int i = 0; i < 50; ++i) {
        const std::optional<ScreenSize> size = reader.read(error);
        ASSERT_TRUE(size) << error;
        EXPECT_EQ(size->width, 1920);
        EXPECT_EQ(size->height, 1080);
    }
    EXPECT_EQ(reader.connectionsOpened(), 1);
    announceScreenSize(painter_, 2560, 1440);
    const std::optional<ScreenSize> changed = reader.read(error);
    ASSERT_TRUE(changed) << error;
    EXPECT_EQ(changed->width, 2560);
    EXPECT_EQ(changed->height, 1440);
    EXPECT_EQ(reader.connectionsOpened(), 1);
}

// Losing the connection is normally fatal in Xlib, whose default I/O error handler ends the
// process. The reader has to survive that and connect again on a later read.
TEST_F(X11Capture, TheScreenSizeOfAServerThatWentAwayIsReadAnew) {
    X11ScreenSize reader;
    std::string error;
    {
        luxa::test::XvfbDisplay gone(640, 480, 24);
        ASSERT_TRUE(gone.ok()) << gone.error();
        setenv("DISPLAY", gone.name().c_str(), 1);
        const std::optional<ScreenSize> size = reader.read(error);
        ASSERT_TRUE(size) << error;
        EXPECT_EQ(size->width, 640);
    }
    // Still pointing at the server that is gone: no size, and the process lives on.
    EXPECT_FALSE(reader.read(error));
    EXPECT_NE(error.find("cannot open the X display"), std::string::npos) << error;
    // The same reader is used again, so this shows that it goes by the current DISPLAY when it
    // reconnects and does not stay in its failed state.
    setenv("DISPLAY", xvfb_.name().c_str(), 1);
    const std::optional<ScreenSize> size = reader.read(error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(size->width, 1920);
}

// ---- The backend itself -------------------------------------------------------------

struct Segment {
    // The mode bits together with the kernel's flags above them, such as 01000 for a segment
    // marked for removal.
    long perms;
    long cpid;
};

// This process's System V shared-memory segments.
std::vector<Segment> ownSegments() {
    std::ifstream in("/proc/sysvipc/shm");
    std::string line;
    std::getline(in, line);  // header
    std::vector<Segment> segments;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long key = 0, id = 0, perms = 0, size = 0, cpid = 0;
        // The perms column is printed in octal and the others in decimal, hence the switch there
        // and back. Read as decimal, 1600 would lose both the 0600 and the 01000 that the test
        // looks for.
        fields >> key >> id >> std::oct >> perms >> std::dec >> size >> cpid;
        if (cpid == getpid()) segments.push_back({perms, cpid});
    }
    return segments;
}

TEST_F(X11Capture, TheSharedSegmentIsPrivateAndAlreadyRemoved) {
    X11Captor captor;
    PixelGrid grid;
    std::string error;
    ASSERT_TRUE(captor.captureGrid(0.1f, grid, error)) << error;
    EXPECT_TRUE(captor.usedSharedMemory());
    const std::vector<Segment> segments = ownSegments();
    // Exactly one, which also relies on the loaded library holding no segment in this process
    // after the release in SetUp.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].perms & 0777, 0600);
    // A segment marked this way disappears with its last attachment, so none is left behind even
    // if the process dies without releasing it.
    EXPECT_NE(segments[0].perms & 01000, 0) << "not marked for removal (SHM_DEST)";
    captor.release();
    EXPECT_TRUE(ownSegments().empty());
}

TEST_F(X11Capture, WithoutSharedMemoryTheImageIsCopiedOverTheConnection) {
    for (bool shared : {true, false}) {
        X11Captor captor(X11Captor::Options{shared});
        PixelGrid grid;
        std::string error;
        ASSERT_TRUE(captor.captureGrid(0.1f, grid, error)) << error;
        EXPECT_EQ(captor.usedSharedMemory(), shared);
        ASSERT_EQ(grid.width, 192);
        ASSERT_EQ(grid.height, 108);
        // The four corner pixels of the 192 x 108 grid, and 155, 25, which is 1550, 250 on the
        // screen and inside the magenta square.
        for (auto [x, y] : {std::pair{0, 0}, {191, 0}, {0, 107}, {191, 107}, {155, 25}}) {
            const Rgb px = grid.at(x, y);
            // The painted edges all lie on multiples of ten, so no grid pixel mixes two colours
            // and its top-left screen pixel is enough to tell what it must be.
            EXPECT_EQ((Color{px.r, px.g, px.b}), expectedAt(x * 10, y * 10)) << x << "," << y << " shared " << shared;
        }
    }
}

TEST_F(X11Capture, FollowsAChangeOfScreenContent) {
    X11Captor captor;
    PixelGrid grid;
    std::string error;
    ASSERT_TRUE(captor.captureGrid(0.1f, grid, error)) << error;
    EXPECT_EQ(grid.at(0, 0), (Rgb{255, 0, 0}));
    GC gc = XCreateGC(painter_, DefaultRootWindow(painter_), 0, nullptr);
    XSetForeground(painter_, gc, 0x102030);
    // Covers grid pixels 0 to 9 in both directions, so the pixel checked below lies well inside
    // the new colour.
    XFillRectangle(painter_, DefaultRootWindow(painter_), gc, 0, 0, 100, 100);
    XFreeGC(painter_, gc);
    XSync(painter_, False);
    ASSERT_TRUE(captor.captureGrid(0.1f, grid, error)) << error;
    EXPECT_EQ(grid.at(0, 0), (Rgb{0x10, 0x20, 0x30}));
}

}  // namespace
}  // namespace pixgrab
