#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Printers.h"
#include "Shrink.h"

namespace pixgrab {
namespace {

TEST(ScaledSize, RoundsEachSideAndRefusesScalesOutsideZeroToOne) {
    struct Case {
        int w, h;
        float scale;
        std::optional<GridSize> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {1920, 1080, 0.1f, GridSize{192, 108}},
        {1366, 768, 0.1f, GridSize{137, 77}},
        {3440, 1440, 0.056f, GridSize{193, 81}},
        {1920, 1080, 0.5f, GridSize{960, 540}},
        {1920, 1080, 1.0f, GridSize{1920, 1080}},
        {1920, 1080, 0.0f, std::nullopt},
        {1920, 1080, -0.1f, std::nullopt},
        {1920, 1080, 1.5f, std::nullopt},
        {1920, 1080, nan, std::nullopt},
        {1920, 1080, std::numeric_limits<float>::infinity(), std::nullopt},
        {1920, 1080, 0.0001f, std::nullopt},  // not one pixel left
        {0, 1080, 0.1f, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<GridSize> got = scaledSize(c.w, c.h, c.scale);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.w << "x" << c.h << " at " << c.scale;
        if (got) {
            EXPECT_EQ(got->width, c.expected->width) << c.w << " at " << c.scale;
            EXPECT_EQ(got->height, c.expected->height) << c.h << " at " << c.scale;
        }
    }
}

// An image of w x h pixels of 3 bytes (blue, green, red), rows padded to 4 bytes, as a
// 24-bit device-independent bitmap lays them out.
struct Bitmap24 {
    int w, h;
    std::size_t stride;
    std::vector<std::uint8_t> bytes;
    Bitmap24(int width, int height)
        : w(width), h(height), stride((3 * static_cast<std::size_t>(width) + 3) / 4 * 4), bytes(stride * height, 0xEE) {}
    void set(int x, int row, Rgb c) {
        std::uint8_t* p = &bytes[static_cast<std::size_t>(row) * stride + 3 * static_cast<std::size_t>(x)];
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }
    FrameView view(bool bottomUp) const { return {bytes.data(), w, h, stride, PixelLayout{3, 2, 1, 0}, bottomUp}; }
};

TEST(ShrinkFrame, AveragesTheTwoByTwoBlockRoundingDownAndFlipsABottomUpImage) {
    Bitmap24 bmp(20, 10);
    for (int row = 0; row < 10; ++row)
        for (int x = 0; x < 20; ++x) bmp.set(x, row, {0, 0, 0});
    // The block of output pixel (0, 0): stored rows 0 and 1, columns 0 and 1.
    bmp.set(0, 0, {10, 1, 255});
    bmp.set(1, 0, {11, 2, 255});
    bmp.set(0, 1, {12, 3, 255});
    bmp.set(1, 1, {14, 4, 254});
    PixelGrid grid;
    shrinkFrame(bmp.view(true), 0.1f, {2, 1}, grid);
    ASSERT_EQ(grid.width, 2);
    ASSERT_EQ(grid.height, 1);
    EXPECT_EQ(grid.at(0, 0), (Rgb{11, 2, 254}));  // (47 / 4, 10 / 4, 1019 / 4)

    // Bottom-up: the first stored row ends up in the last grid row.
    PixelGrid tall;
    shrinkFrame(bmp.view(true), 0.5f, {10, 5}, tall);
    EXPECT_EQ(tall.at(0, 4), (Rgb{11, 2, 254}));
    EXPECT_EQ(tall.at(0, 0), (Rgb{0, 0, 0}));
    PixelGrid topDown;
    shrinkFrame(bmp.view(false), 0.5f, {10, 5}, topDown);
    EXPECT_EQ(topDown.at(0, 0), (Rgb{11, 2, 254}));
}

TEST(ShrinkFrame, ReadsPaddedRowsWithTheirStrideSoNothingIsSkewed) {
    // 1366 pixels of 3 bytes do not fill whole 4-byte words: each row is padded.
    Bitmap24 bmp(1366, 20);
    ASSERT_NE(bmp.stride, 3u * 1366);
    for (int row = 0; row < 20; ++row)
        for (int x = 0; x < 1366; ++x) bmp.set(x, row, x < 683 ? Rgb{200, 0, 0} : Rgb{0, 0, 200});
    PixelGrid grid;
    shrinkFrame(bmp.view(false), 0.1f, *scaledSize(1366, 20, 0.1f), grid);
    ASSERT_EQ(grid.width, 137);
    for (int y = 0; y < grid.height; ++y) {
        EXPECT_EQ(grid.at(0, y), (Rgb{200, 0, 0})) << "row " << y;
        EXPECT_EQ(grid.at(67, y), (Rgb{200, 0, 0})) << "row " << y;
        EXPECT_EQ(grid.at(69, y), (Rgb{0, 0, 200})) << "row " << y;
        EXPECT_EQ(grid.at(136, y), (Rgb{0, 0, 200})) << "row " << y;
    }
}

TEST(ShrinkFrame, TheLastBlockIsClampedToTheImage) {
    // At scale 0.5 and above the last block reaches one row and column past the image;
    // it reads the last ones again (AddressSanitizer checks nothing else is read).
    const int w = 5;
    const int h = 3;
    std::vector<std::uint8_t> exact(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < exact.size(); i += 4) {
        exact[i] = 40;      // blue
        exact[i + 2] = 80;  // red
    }
    const FrameView view{exact.data(), w, h, static_cast<std::size_t>(w * 4), PixelLayout{4, 2, 1, 0}, false};
    PixelGrid grid;
    shrinkFrame(view, 1.0f, {w, h}, grid);
    EXPECT_EQ(grid.at(4, 2), (Rgb{80, 0, 40}));
    shrinkFrame(view, 0.5f, *scaledSize(w, h, 0.5f), grid);
    EXPECT_EQ(grid.width, 3);  // 2.5 rounds away from zero
    EXPECT_EQ(grid.at(2, 1), (Rgb{80, 0, 40}));
}

TEST(CopyFrame, ReadsTheChannelsWhereTheLayoutSaysAndFlipsBottomUp) {
    // Two rows of one pixel, red-green-blue-pad order.
    const std::uint8_t bytes[] = {1, 2, 3, 0, 4, 5, 6, 0};
    PixelGrid grid;
    copyFrame({bytes, 1, 2, 4, PixelLayout{4, 0, 1, 2}, false}, grid);
    EXPECT_EQ(grid.at(0, 0), (Rgb{1, 2, 3}));
    copyFrame({bytes, 1, 2, 4, PixelLayout{4, 0, 1, 2}, true}, grid);
    EXPECT_EQ(grid.at(0, 0), (Rgb{4, 5, 6}));
}

TEST(IsUsable, RefusesFramesThatWouldBeReadOutsideTheirMemory) {
    const std::uint8_t bytes[16] = {};
    EXPECT_TRUE(isUsable({bytes, 2, 2, 8, PixelLayout{4, 2, 1, 0}, false}));
    EXPECT_FALSE(isUsable({nullptr, 2, 2, 8, PixelLayout{4, 2, 1, 0}, false}));
    EXPECT_FALSE(isUsable({bytes, 2, 2, 7, PixelLayout{4, 2, 1, 0}, false}));  // stride too short
    EXPECT_FALSE(isUsable({bytes, 2, 2, 8, PixelLayout{4, 4, 1, 0}, false}));  // channel past the pixel
    EXPECT_FALSE(isUsable({bytes, 0, 2, 8, PixelLayout{4, 2, 1, 0}, false}));
}

}  // namespace
}  // namespace pixgrab
