// The strips of the screen a colour call copies, and the shrink of the covered grid
// pixels from them, against the whole-screen shrink.

#include <gtest/gtest.h>

#include <random>

#include "Bands.h"
#include "Printers.h"
#include "Shrink.h"
#include "WorkerAreas.h"

namespace pixgrab {
namespace {

// A screen image of 4 bytes per pixel filled with noise.
struct Screen {
    int width;
    int height;
    // Rows are packed with no padding, so pixel (x, y) starts at byte (y * width + x) * 4.
    std::vector<std::uint8_t> bytes;

    Screen(int w, int h, std::mt19937& random) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4) {
        // The low bit is forced on because xorshift stays at 0 once its state is 0, and the screen
        // would then be all zeros instead of noise.
        std::uint32_t state = static_cast<std::uint32_t>(random()) | 1u;
        for (std::uint8_t& b : bytes) {
            state ^= state << 13;  // xorshift: noise enough, and fast for 4K screens
            state ^= state >> 17;
            state ^= state << 5;
            b = static_cast<std::uint8_t>(state);
        }
    }
    // The view points into bytes and owns nothing, so the Screen must outlive it. Its default
    // layout matches the PixelLayout{} the strips are shrunk with; with different layouts the same
    // pixels could compare unequal.
    FrameView view() const { return FrameView{bytes.data(), width, height, static_cast<std::size_t>(width) * 4, {}, false}; }
    // The strip as a backend copies it: its rows packed with the given stride.
    std::vector<std::uint8_t> copy(const ScreenRect& r, std::size_t stride) const {
        // The copy overwrites the first r.width * 4 bytes of each row; the rest keep 0xEE, so a
        // shrink that took padding for pixels would give other colours. A stride below r.width * 4
        // would make the last row's copy run past the end of out.
        std::vector<std::uint8_t> out(stride * static_cast<std::size_t>(r.height), 0xEE);
        for (int y = 0; y < r.height; ++y) {
            const std::uint8_t* from = &bytes[(static_cast<std::size_t>(r.y + y) * width + r.x) * 4];
            std::copy(from, from + static_cast<std::size_t>(r.width) * 4, &out[static_cast<std::size_t>(y) * stride]);
        }
        return out;
    }
};

std::vector<CaptureArea> toAreas(const std::vector<std::int32_t>& values) {
    return readCaptureAreas(values.data(), static_cast<std::int32_t>(values.size()));
}

// Shrinks the covered pixels from copied strips, checks them against the whole
// shrink and the plan's own promises; returns the plan.
BandPlan checkAgainstWholeShrink(const Screen& screen, float scale, const std::vector<CaptureArea>& areas) {
    // The optional is dereferenced unchecked, so callers must pass a scale in (0, 1] that leaves
    // at least one pixel on each side.
    const GridSize size = *scaledSize(screen.width, screen.height, scale);
    const BandPlan plan = planBands(areas, screen.width, screen.height, scale, size);

    // Strips lie on the screen, top to bottom, and share no row.
    for (std::size_t i = 0; i < plan.strips.size(); ++i) {
        const ScreenRect& r = plan.strips[i];
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
        EXPECT_LE(r.x + r.width, screen.width);
        EXPECT_LE(r.y + r.height, screen.height);
        if (i > 0) {
            EXPECT_GE(r.y, plan.strips[i - 1].y + plan.strips[i - 1].height);
        }
    }

    // images holds raw pointers into copies, so copies must live until the shrink is done. Growing
    // the outer vector moves the inner ones, which keeps their buffers in place and the earlier
    // pointers good.
    std::vector<std::vector<std::uint8_t>> copies;
    std::vector<StripImage> images;
    for (const ScreenRect& r : plan.strips) {
        const std::size_t stride = static_cast<std::size_t>(r.width) * 4 + 8;  // padded rows
        copies.push_back(screen.copy(r, stride));
        images.push_back(StripImage{copies.back().data(), stride});
    }
    PixelGrid fromStrips;
    fromStrips.resize(size.width, size.height);
    shrinkSpans(plan, images, PixelLayout{}, std::vector<bool>(plan.strips.size(), true), fromStrips);
    PixelGrid whole;
    shrinkFrame(screen.view(), scale, size, whole);

    // Every covered pixel is in exactly one span and shrinks as the whole shrink does.
    std::vector<int> inSpans(static_cast<std::size_t>(size.width) * size.height, 0);
    for (const GridSpan& s : plan.spans) {
        // Spans are counted, not flagged: a pixel that two spans hold gets 2, which can't equal
        // the 1 of a covered pixel below.
        for (int x = s.x0; x < s.x1; ++x) ++inSpans[static_cast<std::size_t>(s.y) * size.width + x];
        // What a span reads lies in its strip.
        const ScreenRect& strip = plan.strips[s.strip];
        EXPECT_GE(s.source.x, strip.x);
        EXPECT_GE(s.source.y, strip.y);
        EXPECT_LE(s.source.x + s.source.width, strip.x + strip.width);
        EXPECT_LE(s.source.y + s.source.height, strip.y + strip.height);
    }
    // Areas may overlap, so this is a flag set to 1 and not a count; a pixel under two areas must
    // still be in one span.
    std::vector<int> covered(inSpans.size(), 0);
    for (const CaptureArea& a : areas) {
        const CaptureArea c = clipToGrid(a, size.width, size.height);
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) covered[static_cast<std::size_t>(y) * size.width + x] = 1;
    }
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * size.width + x;
            EXPECT_EQ(inSpans[i], covered[i]) << x << "," << y;
            if (covered[i] != 0) {
                EXPECT_EQ(fromStrips.at(x, y), whole.at(x, y)) << x << "," << y << " at " << scale;
            }
        }
    }
    return plan;
}

TEST(Bands, TheWorkerAreasShrinkAsFromTheWholeScreen) {
    std::mt19937 random(17);
    struct Case {
        int width, height;
        float scale;
    };
    for (const Case c : {Case{1920, 1080, 0.1f}, Case{1366, 768, 0.1f}, Case{3440, 1440, 0.056f},
                         Case{2560, 1440, 0.075f}, Case{1080, 1920, 0.056f}, Case{640, 360, 0.5f},
                         Case{400, 300, 0.75f}, Case{200, 120, 1.0f}}) {
        const Screen screen(c.width, c.height, random);
        const std::vector<CaptureArea> areas = toAreas(test::workerAreas(c.width, c.height, c.scale));
        const BandPlan plan = checkAgainstWholeShrink(screen, c.scale, areas);
        // At 0.1 a grid of 108 rows reads 2 * 108 = 216 of 1080 screen rows, a fifth, which is
        // under the quarter even at full width. At 0.5 two rows per grid row can add up to the
        // whole screen, so larger scales are left out.
        if (c.scale <= 0.1f) {
            // Two screen rows per grid row: a small part of the screen.
            EXPECT_LT(plan.copiedPixels() * 4, static_cast<std::size_t>(c.width) * c.height)
                << c.width << "x" << c.height;
        }
    }
}

TEST(Bands, AreasAnywhereShrinkAsFromTheWholeScreen) {
    std::mt19937 random(23);
    for (int run = 0; run < 40; ++run) {
        const int width = 50 + static_cast<int>(random() % 400);
        const int height = 50 + static_cast<int>(random() % 300);
        // Sides are at least 50, so the smallest scale still leaves a grid of 5 by 5 and
        // scaledSize has a value.
        const float scale = std::array{0.1f, 0.2f, 0.33f, 0.5f, 0.7f, 1.0f}[random() % 6];
        const Screen screen(width, height, random);
        const GridSize size = *scaledSize(width, height, scale);
        std::vector<CaptureArea> areas;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            // Some reach past the grid, some are empty or reversed.
            const int x0 = static_cast<int>(random() % (size.width + 4)) - 2;
            const int y0 = static_cast<int>(random() % (size.height + 4)) - 2;
            // Widths run from -3 to 26 and heights from -3 to 16: below zero the corners are
            // reversed, at zero the area is empty.
            areas.push_back(CaptureArea{x0, y0, x0 + static_cast<int>(random() % 30) - 3,
                                        y0 + static_cast<int>(random() % 20) - 3});
        }
        checkAgainstWholeShrink(screen, scale, areas);
    }
}

TEST(Bands, OnlyMarkedStripsAreShrunkAgain) {
    std::mt19937 random(29);
    const Screen screen(1920, 1080, random);
    const std::vector<CaptureArea> areas = toAreas(test::workerAreas(1920, 1080, 0.1));
    const BandPlan plan = planBands(areas, 1920, 1080, 0.1f, GridSize{192, 108});
    // Asserted, not expected, because refresh[1] below needs a second strip; a third gives an
    // unmarked strip on each side of it.
    ASSERT_GT(plan.strips.size(), 2u);
    std::vector<std::vector<std::uint8_t>> copies;
    std::vector<StripImage> images;
    for (const ScreenRect& r : plan.strips) {
        copies.push_back(screen.copy(r, static_cast<std::size_t>(r.width) * 4));
        images.push_back(StripImage{copies.back().data(), static_cast<std::size_t>(r.width) * 4});
    }
    PixelGrid grid;
    grid.resize(192, 108);
    // Averaged noise is very unlikely to give this dark colour, so a pixel that still has it is
    // taken as not written.
    std::fill(grid.pixels.begin(), grid.pixels.end(), Rgb{1, 2, 3});
    std::vector<bool> refresh(plan.strips.size(), false);
    refresh[1] = true;
    shrinkSpans(plan, images, PixelLayout{}, refresh, grid);
    for (const GridSpan& s : plan.spans) {
        for (int x = s.x0; x < s.x1; ++x) {
            // Checks both ways at once: pixels of strip 1 must have changed, and those of the
            // other strips must still hold the fill.
            EXPECT_EQ(grid.at(x, s.y) == (Rgb{1, 2, 3}), s.strip != 1) << x << "," << s.y;
        }
    }
}

TEST(Bands, NoAreasCopyNothing) {
    const BandPlan plan = planBands({}, 1920, 1080, 0.1f, GridSize{192, 108});
    EXPECT_TRUE(plan.spans.empty());
    EXPECT_TRUE(plan.strips.empty());
    // The first area starts at column 500 of a grid 192 wide, and the second has x0 = x1 = 5, so
    // neither covers a pixel.
    const BandPlan outside = planBands({CaptureArea{500, 500, 600, 600}, CaptureArea{5, 5, 5, 9}}, 1920, 1080, 0.1f,
                                       GridSize{192, 108});
    EXPECT_TRUE(outside.strips.empty());
}

}  // namespace
}  // namespace pixgrab
