// The X11 captor copying only what the areas read, and nothing when nothing under
// them changed, on a private X server: its colours against the whole-screen path on
// several screens, and the copies it makes as the screen is drawn on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "Printers.h"
#include "WorkerAreas.h"
#include "XvfbDisplay.h"
#include "x11/X11Captor.h"

// After the test headers: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pixgrab {
namespace {

// At this scale the grid is 192 x 108. The areas and expected colours written out below are worked
// out for these three values and must change with them.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr float kScale = 0.1f;

enum class Picture { Quadrants, Gradient, Blocks, Noise };

// Gives the 0xRRGGBB value of one screen pixel. Noise depends on the state passed in and not on x
// and y, so the same picture comes out again only with the same seed and the same order of calls.
unsigned long pictureAt(Picture picture, int x, int y, std::uint32_t& noise) {
    switch (picture) {
        case Picture::Quadrants:
            if (y < kHeight / 2) return x < kWidth / 2 ? 0xFF0000 : 0x00FF00;
            return x < kWidth / 2 ? 0x0000FF : 0xFFFF00;
        case Picture::Gradient:
            // Each channel wraps at 256 and has its own slope, so a shift in either direction
            // changes the colour. Pixel 10, 20 gives 40, 60, 60.
            return (static_cast<unsigned long>((x * 4) & 255) << 16) | (static_cast<unsigned long>((y * 3) & 255) << 8) |
                   static_cast<unsigned long>(((x + y) * 2) & 255);
        case Picture::Blocks: {
            // Blocks of 37 x 23 pixels: their edges fall anywhere in the grid pixels.
            const unsigned long block = static_cast<unsigned long>(x / 37 * 7 + y / 23 * 13);
            // Neighbouring block numbers differ by 7 or 13, and the multiplication spreads that
            // over all three channels. Pixels 37 to 73 of the first 23 rows are block 7.
            return (block * 0x9E3779B1UL) & 0xFFFFFF;
        }
        case Picture::Noise:
            // A xorshift step. The state must not be zero, since zero would stay zero and the
            // picture would be black.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return noise & 0xFFFFFF;
    }
    return 0;
}

// Tests the captor class directly, without loading the library. SetUp leaves the screen unpainted,
// so each test draws what it needs before it captures.
class X11Strips : public testing::Test {
protected:
    void SetUp() override {
        if (!xvfb_.ok()) GTEST_SKIP() << xvfb_.error();
        setenv("DISPLAY", xvfb_.name().c_str(), 1);
        painter_ = XOpenDisplay(nullptr);
        ASSERT_NE(painter_, nullptr);
    }
    void TearDown() override {
        if (painter_ != nullptr) XCloseDisplay(painter_);
    }

    void paint(Picture picture) {
        const int s = DefaultScreen(painter_);
        XImage* image = XCreateImage(painter_, DefaultVisual(painter_, s), static_cast<unsigned>(DefaultDepth(painter_, s)),
                                     ZPixmap, 0, nullptr, kWidth, kHeight, 32, 0);
        // Allocated after the image is created, because Xlib works out bytes_per_line there when
        // it is given 0. It has to come from malloc, as XDestroyImage frees the pixels together
        // with the image.
        image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * kHeight));
        std::uint32_t noise = 12345;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) XPutPixel(image, x, y, pictureAt(picture, x, y, noise));
        GC gc = XCreateGC(painter_, DefaultRootWindow(painter_), 0, nullptr);
        XPutImage(painter_, DefaultRootWindow(painter_), gc, image, 0, 0, 0, 0, kWidth, kHeight);
        XFreeGC(painter_, gc);
        XDestroyImage(image);
        XSync(painter_, False);
    }

    // Paints the root window when no window is given, and returns only after the server has done
    // it, so the next capture on another connection sees the change.
    void fill(unsigned long pixel, int x, int y, unsigned w, unsigned h, Window window = 0) {
        const Window target = window != 0 ? window : DefaultRootWindow(painter_);
        GC gc = XCreateGC(painter_, target, 0, nullptr);
        XSetForeground(painter_, gc, pixel);
        XFillRectangle(painter_, target, gc, x, y, w, h);
        XFreeGC(painter_, gc);
        XSync(painter_, False);
    }

    // Runs one colour call and copies its triples out; an empty vector means the call failed. The
    // result object belongs to the caller on purpose: passing the same one again is what lets an
    // unchanged screen answer with the earlier values.
    static std::vector<Rgb> colors(ScreenCaptor& captor, AreaColorResult& result, const std::vector<std::int32_t>& areas) {
        const std::int32_t* values = colorCall(captor, result, kScale, areas.data(), static_cast<std::int32_t>(areas.size()));
        std::vector<Rgb> out;
        if (values == nullptr) return out;
        for (std::size_t i = 0; i < areas.size() / 4; ++i)
            out.push_back(Rgb{static_cast<std::uint8_t>(values[3 * i]), static_cast<std::uint8_t>(values[3 * i + 1]),
                              static_cast<std::uint8_t>(values[3 * i + 2])});
        return out;
    }

    luxa::test::XvfbDisplay xvfb_{kWidth, kHeight, 24};
    Display* painter_ = nullptr;
};

// The worker's areas, and areas that cross the edges of the bands they make.
std::vector<std::int32_t> testAreas() {
    // The bands reach furthest in from the bars: the 4:3 left areas end at screen x 480, grid
    // pixel 48, and the 21:9 top ones at about 265, grid pixel 26. The extra areas below lie
    // across these edges, where pieces of different copies meet.
    std::vector<std::int32_t> areas = test::workerAreas(kWidth, kHeight, kScale);
    for (std::int32_t v : {20, 20, 60, 40,     // from the left band into the middle
                           0, 25, 192, 28,     // across the top band's lower edge
                           40, 10, 150, 90,    // most of the screen
                           191, 107, 192, 108, // the last grid pixel
                           47, 26, 49, 82})    // on the inner edge of the side bands
        areas.push_back(v);
    return areas;
}

TEST_F(X11Strips, CopyingOnlyWhatTheAreasReadGivesTheColoursOfTheWholeScreen) {
    const std::vector<std::int32_t> areas = testAreas();
    for (Picture picture : {Picture::Quadrants, Picture::Gradient, Picture::Blocks, Picture::Noise}) {
        paint(picture);
        // The two captors differ in the second option alone: with it only what the areas read is
        // copied, without it the whole screen is, and that one serves as the reference.
        X11Captor strips(X11Captor::Options{true, true, false});
        X11Captor whole(X11Captor::Options{true, false, false});
        AreaColorResult fromStrips;
        AreaColorResult fromWhole;
        const std::vector<Rgb> got = colors(strips, fromStrips, areas);
        const std::vector<Rgb> want = colors(whole, fromWhole, areas);
        ASSERT_EQ(got.size(), areas.size() / 4);
        EXPECT_EQ(got, want) << "picture " << static_cast<int>(picture);
        // The areas' pixels of the shrunk images are the same too.
        for (std::size_t i = 0; i < areas.size(); i += 4) {
            // Clipped first, so that the loops stay inside both grids. Pixels outside the areas
            // are not compared, because the strips captor need not have filled them.
            const CaptureArea a = clipToGrid(CaptureArea{areas[i], areas[i + 1], areas[i + 2], areas[i + 3]}, 192, 108);
            for (int y = a.y0; y < a.y1; ++y)
                for (int x = a.x0; x < a.x1; ++x)
                    ASSERT_EQ(strips.scratchGrid().at(x, y), whole.scratchGrid().at(x, y)) << x << "," << y;
        }
        // One test area alone spans 110 x 80 grid pixels, or 880,000 screen pixels, more than a
        // quarter of the 2,073,600 on the screen. Copying whole area rectangles would therefore
        // fail here.
        EXPECT_LT(strips.copiedPixels() * 4, whole.copiedPixels()) << "picture " << static_cast<int>(picture);
    }
}

TEST_F(X11Strips, AnUnchangedScreenIsNotCopiedAgain) {
    paint(Picture::Gradient);
    const std::vector<std::int32_t> areas = test::workerAreas(kWidth, kHeight, kScale);
    X11Captor captor;
    AreaColorResult result;
    const std::vector<Rgb> first = colors(captor, result, areas);
    ASSERT_EQ(first.size(), 128u);
    // The rest of the test depends on this: without reports of what was drawn, the captor could
    // not know that the screen is unchanged.
    ASSERT_TRUE(captor.followsDamage()) << "Xvfb has DAMAGE";
    const std::int32_t* firstValues = result.data();
    const unsigned long long requests = captor.copyRequests();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(colors(captor, result, areas), first);
        // Compares the address, not the values: the result has to be left in place, not computed
        // again into new memory.
        EXPECT_EQ(result.data(), firstValues) << "the previous result, as it was";
    }
    EXPECT_EQ(captor.copyRequests(), requests) << "nothing copied";

    // Drawing where no area reads copies nothing either.
    fill(0x123456, 800, 400, 200, 200);
    // The painted square is grid pixels 80 to 100 by 40 to 60, in the middle that all four layouts
    // leave free.
    EXPECT_EQ(colors(captor, result, areas), first);
    EXPECT_EQ(captor.copyRequests(), requests);

    // Other areas are a new capture.
    const std::vector<std::int32_t> corner{0, 0, 10, 10};
    EXPECT_EQ(colors(captor, result, corner).size(), 1u);
    // The screen is unchanged, but the earlier copies were made for another list of areas, so the
    // captor must not answer from them.
    EXPECT_GT(captor.copyRequests(), requests);
}

TEST_F(X11Strips, ARepaintedBandPixelIsSeen) {
    fill(0xFF0000, 0, 0, kWidth, kHeight);
    // One grid pixel in the top-left corner: the average of screen pixels (0..1, 0..1).
    const std::vector<std::int32_t> areas{0, 0, 1, 1, 100, 0, 110, 10};
    X11Captor captor;
    AreaColorResult result;
    EXPECT_EQ(colors(captor, result, areas), (std::vector<Rgb>{{255, 0, 0}, {255, 0, 0}}));
    const unsigned long long requests = captor.copyRequests();
    fill(0xFFFFFF, 1, 1, 1, 1);
    // One of the four averaged pixels is now white, so green and blue become 255 / 4 = 63.75, cut
    // to 63, while red stays 255.
    EXPECT_EQ(colors(captor, result, areas), (std::vector<Rgb>{{255, 63, 63}, {255, 0, 0}}));
    EXPECT_EQ(captor.copyRequests(), requests + 1) << "only the strip of the changed pixel";
}

// Drawing inside a window on top of the root must count as a change of the screen, just as mapping
// and destroying that window does.
TEST_F(X11Strips, DrawingIntoAWindowOverTheBandsIsSeen) {
    fill(0x0000FF, 0, 0, kWidth, kHeight);
    const std::vector<std::int32_t> areas{0, 0, 5, 5};
    X11Captor captor;
    AreaColorResult result;
    EXPECT_EQ(colors(captor, result, areas), (std::vector<Rgb>{{0, 0, 255}}));
    XSetWindowAttributes attributes{};
    // Keeps a window manager from moving or framing the window, which has to cover the area
    // exactly where it is placed.
    attributes.override_redirect = True;
    attributes.background_pixel = 0x00FF00;
    const Window window = XCreateWindow(painter_, DefaultRootWindow(painter_), 0, 0, 100, 100, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(painter_, window);
    XSync(painter_, False);
    // Nothing has been drawn into the window yet; the green is the background the server paints
    // when the window is mapped.
    EXPECT_EQ(colors(captor, result, areas), (std::vector<Rgb>{{0, 255, 0}}));
    fill(0xFFFF00, 0, 0, 100, 100, window);
    EXPECT_EQ(colors(captor, result, areas), (std::vector<Rgb>{{255, 255, 0}}));
    // Gone, it shows the root window's background, whatever that is.
    XDestroyWindow(painter_, window);
    XSync(painter_, False);
    // The colour left behind is not known beforehand, so a new captor that copies the whole screen
    // supplies the expected value.
    X11Captor whole(X11Captor::Options{true, false, false});
    AreaColorResult wholeResult;
    EXPECT_EQ(colors(captor, result, areas), colors(whole, wholeResult, areas));
    EXPECT_NE(colors(captor, result, areas), (std::vector<Rgb>{{255, 255, 0}}));
}

// Xlib's default I/O error handler would end the process here, so reaching the checks after the
// block is part of the test.
TEST_F(X11Strips, AServerThatGoesAwayFailsTheCallNotTheProcess) {
    X11Captor captor;
    AreaColorResult result;
    const std::vector<std::int32_t> areas{0, 0, 10, 10};
    {
        luxa::test::XvfbDisplay gone(640, 480, 24);
        ASSERT_TRUE(gone.ok()) << gone.error();
        setenv("DISPLAY", gone.name().c_str(), 1);
        EXPECT_EQ(colors(captor, result, areas).size(), 1u);
    }
    testing::internal::CaptureStderr();
    // Asks for two areas where the earlier call had one, so the kept result has the wrong length
    // and cannot be returned in place of a new capture.
    EXPECT_EQ(colors(captor, result, {0, 0, 10, 10, 0, 0, 5, 5}).size(), 0u);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Captured image failed"), std::string::npos) << errors;
    // The next call connects anew.
    setenv("DISPLAY", xvfb_.name().c_str(), 1);
    // Drawn through the painter's connection, which belongs to the fixture's server and was not
    // touched by the changes of DISPLAY. The captor now also meets a screen of another size than
    // the 640 x 480 it knew.
    fill(0x00FF00, 0, 0, 100, 100);
    EXPECT_EQ(colors(captor, result, areas), (std::vector<Rgb>{{0, 255, 0}}));
}

}  // namespace
}  // namespace pixgrab
