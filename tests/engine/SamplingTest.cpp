// Capture parameters, the four capture layouts and the screen worker's capture step.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "FakeCaptureLibrary.h"
#include "engine/sampling/CaptureLayouts.h"
#include "engine/sampling/CaptureParams.h"
#include "engine/sampling/ScreenColorSampler.h"

namespace luxa::engine {
namespace {

using model::RgbColor;
using model::ScreenCaptureColorModeEmun;
using test::FakeCaptureLibrary;
using Area = std::array<int, 4>;

// The index counts areas, not ints: each area takes four ints in a row, x0, y0, x1, y1, so index 4
// reads elements 16 to 19. Nothing checks the bounds here, so callers assert the size of the list
// first.
Area areaAt(const std::vector<int>& list, std::size_t index) {
    return {list[4 * index], list[4 * index + 1], list[4 * index + 2], list[4 * index + 3]};
}

// ---- capture parameters ------------------------------------------------------

struct ParamsCase {
    int width, height;
    double scaleRate;
    int delayMs;
    // The size of the whole screen image after scaling, each side worked out on its own from the
    // row's scaleRate.
    int shrunkWidth, shrunkHeight;
};

// In the rows with a real screen the rate is the smaller of 192 / width and 108 / height, to three
// decimals and at most 0.1: 3440 x 1440 gives 192 / 3440 = 0.0558, so 0.056, and 1366 x 768 stops
// at 0.1. One side of zero or less is enough for the default rate, whatever the other side is.
TEST(CaptureParams, FollowTheScreenSize) {
    const ParamsCase cases[] = {
        {1920, 1080, 0.1, 100, 192, 108},
        {1366, 768, 0.1, 100, 137, 77},
        {1920, 1200, 0.09, 100, 173, 108},
        {2560, 1440, 0.075, 75, 192, 108},
        {2560, 1080, 0.075, 75, 192, 81},
        {3440, 1440, 0.056, 55, 193, 81},  // the three decimals add a pixel
        {3840, 2160, 0.05, 50, 192, 108},
        {1080, 1920, 0.056, 177, 60, 108},  // portrait
        {768, 1366, 0.079, 250, 61, 108},   // small portrait: taller than 1080
        {1280, 720, 0.1, 100, 128, 72},
        {0, 0, 0.1, 100, 0, 0},             // no screen: the defaults
        {-5, 3000, 0.1, 100, 0, 300},
    };
    for (const ParamsCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const CaptureParams params = computeCaptureParams(c.width, c.height);
        EXPECT_DOUBLE_EQ(params.scaleRate, c.scaleRate);
        EXPECT_EQ(params.delayMilliseconds, c.delayMs);
        // The sides are rounded to the nearest pixel, not cut: 1366 * 0.1 = 136.6 gives 137, while
        // 1080 * 0.056 = 60.48 gives 60.
        const ShrunkSize shrunk = shrunkImageSize(c.width, c.height, params.scaleRate);
        EXPECT_EQ(shrunk.width, c.shrunkWidth);
        EXPECT_EQ(shrunk.height, c.shrunkHeight);
    }
}

// ---- letterbox grids and layouts ----------------------------------------------

struct GridCase {
    int width, height;
    // The aspect of the content as a ratio a : b, so 21 and 9 stand for 21:9.
    double a, b;
    // The first two numbers say how many side band widths and how many top band heights fit into
    // the content; then come the bars above, below, left and right.
    LetterboxGrid grid;
};

// Content wider than the screen gets bars above and below, narrower content gets them left and
// right. 21:9 on 1920 x 1080 is 1920 * 9 / 21 = 822.86 high, which leaves (1080 - 822.86) / 2 =
// 128.57, cut to 128. On a landscape screen the count across the bars follows from their
// thickness: 824 / 128 gives 6, and 2520 / 20 gives 126.
TEST(LetterboxGrid, CutsTheBarsOfContentWithAFixedAspect) {
    const GridCase cases[] = {
        {1920, 1080, 16, 9, {}},
        {1920, 1080, 21, 9, {8, 6, 128, 128, 0, 0}},
        {1920, 1080, 4, 3, {6, 8, 0, 0, 240, 240}},
        {2560, 1080, 16, 9, {6, 8, 0, 0, 320, 320}},
        {2560, 1080, 21, 9, {126, 8, 0, 0, 20, 20}},  // bands of 20 pixels, 1.5 shrunk pixels
        {2520, 1080, 21, 9, {}},                       // the ratios are equal
        {2560, 1440, 16, 9, {}},
        {2560, 1440, 21, 9, {8, 6, 171, 171, 0, 0}},
        {3440, 1440, 21, 9, {84, 8, 0, 0, 40, 40}},  // not quite 21:9
        {1920, 1200, 16, 9, {8, 18, 60, 60, 0, 0}},
        {1080, 1920, 16, 9, {8, 1, 656, 656, 0, 0}},  // portrait: k = 3 gives one band
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " for " + std::to_string(c.a) + ":" +
                     std::to_string(c.b));
        // The grid depends on the rate as well as on the size, because a bar counts only if it
        // survives the shrinking. The rate therefore has to be the one that belongs to this
        // screen.
        const double rate = computeCaptureParams(c.width, c.height).scaleRate;
        EXPECT_EQ(letterboxGrid(c.width, c.height, c.a, c.b, rate), c.grid);
    }
}

TEST(LetterboxGrid, BarsThinnerThanAShrunkPixelGiveTheDefaultGrid) {
    // 2530 x 1080 with 21:9 content: bars of 5 pixels, 0.38 of a pixel at 0.076.
    const double wide = computeCaptureParams(2530, 1080).scaleRate;
    EXPECT_EQ(letterboxGrid(2530, 1080, 21, 9, wide), LetterboxGrid{});
    // At rate 1.0 the same 5 pixel bars are kept, and bands as thin as the bars fit 2520 / 5 = 504
    // times across the content.
    EXPECT_EQ(letterboxGrid(2530, 1080, 21, 9, 1.0), (LetterboxGrid{504, 8, 0, 0, 5, 5})) << "unscaled they are real";
    // 1920 x 1090 with 16:9: bars of 5 pixels above and below.
    const double tall = computeCaptureParams(1920, 1090).scaleRate;
    EXPECT_EQ(letterboxGrid(1920, 1090, 16, 9, tall), LetterboxGrid{});
    // And no area of any layout is empty once scaled.
    for (auto [w, h] : {std::pair{2530, 1080}, {1920, 1090}, {2560, 1080}, {3440, 1440}, {1080, 1920}}) {
        const double rate = computeCaptureParams(w, h).scaleRate;
        const std::vector<int> all = buildAllCaptureAreas(w, h, rate);
        for (std::size_t i = 0; i < all.size() / 4; ++i) {
            const Area a = areaAt(all, i);
            // The corners are compared after scaling, because two different screen positions can
            // land on the same shrunk pixel, and the area between them would then hold no pixel to
            // average.
            EXPECT_LT(scaleAreaValue(a[0], rate), scaleAreaValue(a[2], rate)) << w << "x" << h << " area " << i;
            EXPECT_LT(scaleAreaValue(a[1], rate), scaleAreaValue(a[3], rate)) << w << "x" << h << " area " << i;
        }
    }
}

struct BandCase {
    ScreenCaptureColorModeEmun layout;
    // Counts within one layout, so it restarts at 0 for each of them.
    std::size_t index;  // 0-3 bottom-right, 4-9 right, 10-21 top, 22-27 left, 28-31 bottom-left
    Area area;
};

// Without bars the side bands are 1920 / 8 = 240 wide and 1080 / 6 = 180 high per area, and the
// top and bottom bands are 1080 / 8 = 135 high. The right band runs upwards, the top band right to
// left and the left band downwards, which is why area 10 starts at x = 1760 and area 21 at 0.
TEST(CaptureLayouts, FirstAndLastAreasOfEachBandOn1920x1080) {
    using enum ScreenCaptureColorModeEmun;
    const BandCase cases[] = {
        {multiGrid, 0, {960, 945, 1200, 1080}},   {multiGrid, 3, {1680, 945, 1920, 1080}},
        {multiGrid, 4, {1680, 900, 1920, 1080}},  {multiGrid, 9, {1680, 0, 1920, 180}},
        {multiGrid, 10, {1760, 0, 1920, 135}},    {multiGrid, 21, {0, 0, 160, 135}},
        {multiGrid, 22, {0, 0, 240, 180}},        {multiGrid, 27, {0, 900, 240, 1080}},
        {multiGrid, 28, {0, 945, 240, 1080}},     {multiGrid, 31, {720, 945, 960, 1080}},
        // 21:9: bars of 128 above and below, content 824 high, bands of 824 / 6.
        {movie_21_9, 0, {960, 814, 1200, 952}},   {movie_21_9, 4, {1680, 814, 1920, 952}},
        {movie_21_9, 9, {1680, 128, 1920, 265}},  {movie_21_9, 10, {1760, 128, 1920, 265}},
        {movie_21_9, 21, {0, 128, 160, 265}},     {movie_21_9, 22, {0, 128, 240, 265}},
        {movie_21_9, 31, {720, 814, 960, 952}},
        // 4:3: bars of 240 left and right, content 1440 wide, side bands 240 wide.
        {movie_4_3, 0, {960, 945, 1140, 1080}},   {movie_4_3, 3, {1500, 945, 1680, 1080}},
        {movie_4_3, 4, {1440, 900, 1680, 1080}},  {movie_4_3, 10, {1560, 0, 1680, 135}},
        {movie_4_3, 21, {240, 0, 360, 135}},      {movie_4_3, 22, {240, 0, 480, 180}},
        {movie_4_3, 28, {240, 945, 420, 1080}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(model::enumText(c.layout) + " area " + std::to_string(c.index));
        const std::vector<int> areas = captureAreasFor(c.layout, 1920, 1080, 0.1);
        // 32 areas of four ints. This has to stop the test on a mismatch, since areaAt would read
        // past the end of a shorter list.
        ASSERT_EQ(areas.size(), 128u);
        EXPECT_EQ(areaAt(areas, c.index), c.area);
    }
    EXPECT_EQ(captureAreasFor(movie_16_9, 1920, 1080, 0.1), captureAreasFor(multiGrid, 1920, 1080, 0.1))
        << "16:9 fills a 1920 x 1080 screen";
}

// The position of a layout in the joined list is a contract: the sampler picks layouts by that
// position, so another order here would colour the wrong ones.
TEST(CaptureLayouts, TheWorkerListHoldsTheFourLayoutsInOrder) {
    using enum ScreenCaptureColorModeEmun;
    const std::vector<int> all = buildAllCaptureAreas(2560, 1080, 0.075);
    ASSERT_EQ(all.size(), 512u);
    std::size_t offset = 0;
    for (auto layout : {multiGrid, movie_16_9, movie_21_9, movie_4_3}) {
        const std::vector<int> one = captureAreasFor(layout, 2560, 1080, 0.075);
        // This form of std::equal takes its length from the single layout alone, so it relies on
        // the size check above to stay within the joined list.
        EXPECT_TRUE(std::equal(one.begin(), one.end(), all.begin() + static_cast<std::ptrdiff_t>(offset)))
            << model::enumText(layout);
        offset += one.size();
    }
    // 21:9 on 2560 x 1080: side bands 20 wide inside the bars of 20.
    EXPECT_EQ(areaAt(all, 64 + 4), (Area{2520, 900, 2540, 1080}));
    // Two layouts of 32 areas come first, so 64 is where the 21:9 areas start and 64 + 22 is the
    // topmost one of its left band.
    EXPECT_EQ(areaAt(all, 64 + 22), (Area{20, 0, 40, 180}));
}

// Area corners lose their fraction while the image size is rounded: 1366 * 0.1 = 136.6 ends at 136
// in an image 137 wide. Rounding the corners up on their own could push them past the image on
// other sizes.
TEST(CaptureLayouts, AreasOf1366x768ScaledByATenthEndInsideTheImage) {
    const std::vector<int> all = buildAllCaptureAreas(1366, 768, 0.1);
    int maxX = 0;
    int maxY = 0;
    for (std::size_t i = 0; i < all.size(); i += 4) {
        maxX = std::max({maxX, scaleAreaValue(all[i], 0.1), scaleAreaValue(all[i + 2], 0.1)});
        maxY = std::max({maxY, scaleAreaValue(all[i + 1], 0.1), scaleAreaValue(all[i + 3], 0.1)});
    }
    EXPECT_EQ(maxX, 136);
    EXPECT_EQ(maxY, 76);
}

// The grids cover counts of zero, which would otherwise be divisors, a negative count, and bars of
// 700 + 700 that are together higher than the 1080 pixels of the screen.
TEST(CaptureLayouts, DegenerateGridsStayInsideTheScreen) {
    for (const LetterboxGrid& g : {LetterboxGrid{0, 0, 0, 0, 0, 0}, LetterboxGrid{-3, 8, 0, 0, 0, 0},
                                   LetterboxGrid{8, 8, 700, 700, 0, 0}}) {
        for (int v : gridAreas(1920, 1080, g)) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1920);
        }
    }
}

// ---- the capture step ------------------------------------------------------------

class SamplerTest : public testing::Test {
protected:
    // The fake reads this state at call time, so a test can change the screen size or make
    // captures fail after the sampler has been built.
    std::shared_ptr<FakeCaptureLibrary::State> lib = std::make_shared<FakeCaptureLibrary::State>();
    CaptureLibraryBinding binding{test::fakeOpener(lib)};
    ScreenThemeColorOutPut output{binding};
    // Members are built in the order they are declared, and the sampler needs both the binding and
    // the output, so it has to stay last.
    ScreenColorSampler sampler{binding, output};

    // Checks the scaled areas the sampler holds, not the posted ones. Equal corners are allowed
    // here, because clamping to a smaller image may flatten an area onto its edge.
    void expectAreasInside(int width, int height) {
        const std::vector<int>& areas = sampler.areas();
        // Adding 3 to the index instead of subtracting it from the unsigned size keeps the loop
        // from running on an empty list.
        for (std::size_t i = 0; i + 3 < areas.size(); i += 4) {
            EXPECT_GE(areas[i], 0);
            EXPECT_GE(areas[i + 1], 0);
            EXPECT_LE(areas[i], areas[i + 2]);
            EXPECT_LE(areas[i + 1], areas[i + 3]);
            EXPECT_LE(areas[i + 2], width) << "area " << i / 4;
            EXPECT_LE(areas[i + 3], height) << "area " << i / 4;
        }
    }
};

TEST_F(SamplerTest, A512IntListGives128ColoursInAreaOrder) {
    sampler.onAreaList(buildAllCaptureAreas(1920, 1080, 0.1));
    const std::vector<RgbColor> colors = sampler.captureTick();
    ASSERT_EQ(colors.size(), 128u);
    EXPECT_EQ(colors[0], (RgbColor{0, 0, 0}));
    EXPECT_EQ(colors[31], (RgbColor{31, 62, 93}));
    // The fake colours area i as (i, 2i, 3i) modulo 256, so each colour tells which area it came
    // from: 3 * 127 = 381 wraps to 125.
    EXPECT_EQ(colors[127], (RgbColor{127, 254, 125}));
    EXPECT_EQ(sampler.lastColors(), colors);
    // The library got the areas scaled by 0.1, the first one being bottom-right.
    EXPECT_FLOAT_EQ(lib->lastScale, 0.1f);
    ASSERT_EQ(lib->lastAreas.size(), 512u);
    // 945 * 0.1 = 94.5 becomes 94: the corners are cut, not rounded.
    EXPECT_EQ((Area{lib->lastAreas[0], lib->lastAreas[1], lib->lastAreas[2], lib->lastAreas[3]}),
              (Area{96, 94, 120, 108}));
    EXPECT_EQ(lib->gpuCalls, 1) << "a landscape screen may take desktop duplication";
    EXPECT_EQ(lib->mallocCalls, lib->freeCalls) << "the area buffer goes back every time";
    EXPECT_EQ(lib->dxgiProbes, 1);
}

TEST_F(SamplerTest, OnlyTheLayoutsInUseAreColouredAndTheOthersKeepTheirLastColours) {
    sampler.onAreaList(buildAllCaptureAreas(1920, 1080, 0.1));
    int capture = 0;
    // The counter is captured by reference, so red tells which tick a colour comes from. The index
    // is the position in the list handed to the library, which differs from the area number in the
    // message once layouts are left out.
    lib->colorOf = [&](const std::vector<std::int32_t>&, int index) {
        return std::vector<std::int32_t>{capture, index % 256, 7};
    };
    auto colourOf = [](int capture, int index) { return RgbColor{capture, index % 256, 7}; };
    capture = 1;
    ASSERT_EQ(sampler.captureTick().size(), 128u);

    // Only the 21:9 layout (the third) and then the first and the last.
    struct Case {
        unsigned bits;
        std::vector<int> layouts;
    };
    // Bit n stands for the layout at position n of the posted list, so 0b1001 selects the first
    // and the fourth.
    const Case cases[] = {{0b0100, {2}}, {0b1001, {0, 3}}};
    std::vector<RgbColor> before = sampler.lastColors();
    for (const Case& c : cases) {
        ++capture;
        sampler.setLayoutsInUse(c.bits);
        const std::vector<RgbColor> colors = sampler.captureTick();
        ASSERT_EQ(colors.size(), 128u) << "the message keeps one colour per area";
        std::vector<int> expectedAreas;
        for (int layout : c.layouts) {
            // The expected ints come from the full scaled list, which the sampler keeps even while
            // it passes on a part of it. Layout 2 starts at int 256.
            const auto first = sampler.areas().begin() + layout * kIntsPerLayout;
            expectedAreas.insert(expectedAreas.end(), first, first + kIntsPerLayout);
        }
        EXPECT_EQ(lib->lastAreas, expectedAreas) << "the library got only the areas of the layouts in use";
        // Counts areas in the shortened list, so it moves on only past layouts in use. With 0b1001
        // the fourth layout reads library results 32 to 63, though its colours go to 96 to 127 in
        // the message.
        int next = 0;
        for (int layout = 0; layout < kLayoutCount; ++layout) {
            const bool used = std::find(c.layouts.begin(), c.layouts.end(), layout) != c.layouts.end();
            for (int a = 0; a < kAreasPerLayout; ++a) {
                const std::size_t at = static_cast<std::size_t>(layout * kAreasPerLayout + a);
                const RgbColor want = used ? colourOf(capture, next + a) : before[at];
                ASSERT_EQ(colors[at], want) << "layout " << layout << " area " << a;
            }
            if (used) next += kAreasPerLayout;
        }
        // The next case builds on this result: after the second one, layouts 0 and 3 carry tick 3,
        // layout 2 still tick 2 and layout 1 still tick 1.
        before = colors;
    }
    // A failed capture still comes through as it came, and every layout is back.
    lib->failCapture = true;
    lib->result.reset();  // the colour call returns null
    // The remembered colours must not fill up a failed capture: the list is empty, not 128 old
    // colours.
    EXPECT_TRUE(sampler.captureTick().empty());
    lib->failCapture = false;
    sampler.setLayoutsInUse(0b1111);
    EXPECT_EQ(sampler.captureTick().size(), 128u);
    EXPECT_EQ(lib->lastAreas.size(), 512u);
    EXPECT_EQ(lib->mallocCalls, lib->freeCalls);
}

TEST_F(SamplerTest, ReadsExactlyThreeValuesPerWholeArea) {
    // Ten ints are two areas and a remainder; the result holds six values and the
    // fake's block is exactly that long.
    const std::vector<RgbColor> colors = sampler.captureAreaColors({0, 0, 5, 5, 5, 5, 9, 9, 1, 1});
    EXPECT_EQ(colors, (std::vector<RgbColor>{{0, 0, 0}, {1, 2, 3}}));
    EXPECT_TRUE(sampler.captureAreaColors({}).empty());
    // Three ints make no whole area, so the answer is the same as for an empty list.
    EXPECT_TRUE(sampler.captureAreaColors({1, 2, 3}).empty());
}

TEST_F(SamplerTest, EmptyAreaListAndFailedCapturesGiveNoColours) {
    // Set before the first tick, so there is no earlier result that the fake could hand out again.
    lib->failCapture = true;
    sampler.onAreaList(buildAllCaptureAreas(1920, 1080, 0.1));
    EXPECT_TRUE(sampler.captureTick().empty()) << "null before the first success";
    lib->failCapture = false;
    sampler.onAreaList({});
    EXPECT_TRUE(sampler.captureTick().empty());
    // The counts must match on the failing path too, where an early return could keep the area
    // buffer.
    EXPECT_EQ(lib->mallocCalls, lib->freeCalls);
}

// The size changes after the fixture has built the output with its first size, so the path, the
// scale and the period must all follow the new one. 108 / 1920 = 0.05625 gives the rate 0.056.
TEST_F(SamplerTest, PortraitScreensTakeTheCpuPath) {
    lib->width = 1080;
    lib->height = 1920;
    sampler.onAreaList({0, 0, 100, 100});
    sampler.captureTick();
    EXPECT_EQ(lib->cpuCalls, 1);
    EXPECT_EQ(lib->gpuCalls, 0);
    EXPECT_FLOAT_EQ(lib->lastScale, 0.056f);
    EXPECT_EQ(sampler.delayMilliseconds(), 177);
}

TEST_F(SamplerTest, AResolutionChangeRescalesFromThePostedListAndMovesThePeriod) {
    const std::vector<int> posted = buildAllCaptureAreas(1920, 1080, 0.1);
    sampler.onAreaList(posted);
    sampler.captureTick();
    EXPECT_EQ(sampler.delayMilliseconds(), 100);
    // Element 2 is the right edge of the first area: 1200 on the screen, 120 at a scale of 0.1.
    EXPECT_EQ(sampler.areas()[2], 120);

    lib->width = 3840;
    lib->height = 2160;
    // No new list is posted, so the tick itself has to notice the new size and scale the areas
    // again before it captures.
    sampler.captureTick();
    EXPECT_EQ(sampler.delayMilliseconds(), 50);
    EXPECT_FLOAT_EQ(lib->lastScale, 0.05f);
    // 1200 * 0.05, not the earlier 120 scaled once more.
    EXPECT_EQ(sampler.areas()[2], 60);
    // The posted list stays in screen pixels and unchanged, since every later rescale starts from
    // it.
    EXPECT_EQ(sampler.screenAreas(), posted);
    expectAreasInside(192, 108);

    // A smaller screen: the old list reaches past the image and is clamped to it.
    lib->width = 1366;
    lib->height = 768;
    sampler.captureTick();
    EXPECT_EQ(sampler.delayMilliseconds(), 100);
    expectAreasInside(137, 77);
    ASSERT_EQ(lib->lastAreas.size(), 512u);
    EXPECT_EQ(lib->lastAreas[2], 120) << "inside the image, unchanged";
    // Area 4 is the first of the right band, and + 2 picks its right edge. 1920 * 0.1 = 192 lies
    // beyond the 137 pixels of the new image.
    EXPECT_EQ(lib->lastAreas[4 * 4 + 2], 137) << "the right band's x1 1920 * 0.1 is clamped to 137";

    // The next posted list, made for the new screen, replaces the old one.
    sampler.onAreaList(buildAllCaptureAreas(1366, 768, 0.1));
    // There is no tick in between: taking the list scales it at once.
    expectAreasInside(137, 77);
}

TEST(SamplerWithoutLibrary, KeepsTheDefaultsAndCapturesNothing) {
    int opens = 0;
    // The return type has to be written out, because a body that only throws would be deduced as
    // returning void.
    CaptureLibraryBinding binding([&opens]() -> std::unique_ptr<CaptureLibrary> {
        ++opens;
        throw NativeLibraryError("libpixgrab.so: cannot open shared object file");
    });
    ScreenThemeColorOutPut output(binding);
    EXPECT_EQ(output.width(), 1920);
    EXPECT_EQ(output.height(), 1080);
    EXPECT_EQ(output.params(), CaptureParams{});
    // The areas come from the default 1920 x 1080, so they can be built without any library.
    EXPECT_EQ(output.buildAllCaptureAreas().size(), 512u);
    ScreenColorSampler sampler(binding, output);
    sampler.onAreaList({0, 0, 10, 10});
    EXPECT_TRUE(sampler.captureTick().empty());
    sampler.releaseCapture();  // never opened: nothing to release
    // Only a lower bound, which leaves open how often a failed opening is tried again.
    EXPECT_GE(opens, 1);
}

TEST(SamplerWithoutLibrary, ASizeWithoutPixelsIsNotTaken) {
    auto lib = std::make_shared<FakeCaptureLibrary::State>();
    lib->width = 2560;
    lib->height = 1440;
    CaptureLibraryBinding binding(test::fakeOpener(lib));
    ScreenThemeColorOutPut output(binding);
    EXPECT_EQ(output.delayMilliseconds(), 75);
    lib->width = 0;
    // Reading the size again reports failure for a width of 0 and leaves the size and the period
    // of the last good reading in place, rather than falling back to the defaults.
    EXPECT_FALSE(output.initScreenWH());
    EXPECT_EQ(output.width(), 2560);
    EXPECT_EQ(output.delayMilliseconds(), 75);
}

}  // namespace
}  // namespace luxa::engine
