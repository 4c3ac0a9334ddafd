/*
 * Runs colorCall against a screen made in memory, so the expected colours are known exactly. The
 * fixture gives each test a fresh captor and an empty result; a successful call takes a frame from
 * the captor and leaves three values per area, red, green and blue, behind the pointer it returns.
 * The result outlives the call, and a failed grab may hand its values back, so the order of calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ScreenCaptor.h"

namespace pixgrab {
namespace {

// A screen of w x h pixels, 4 bytes each (blue, green, red, pad), top row first, with
// left half red and right half blue. It can be told to fail.
class FakeCaptor : public ScreenCaptor {
public:
    FakeCaptor(int w, int h) : w_(w), h_(h), bytes_(static_cast<std::size_t>(w * h * 4), 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &bytes_[static_cast<std::size_t>((y * w + x) * 4)];
                // For the 200-pixel screen, columns 0 to 99 are red and 100 to 199 blue, so at
                // scale 0.1 the border falls between grid columns 9 and 10 and no grid pixel mixes
                // the two.
                if (x < w / 2) p[2] = 255;
                else p[0] = 255;
            }
    }
    bool fail = false;
    int grabs = 0;

protected:
    // The scale is ignored and the frame handed over at full size, with scaled = false to say so.
    // The view points into bytes_, so it is good only while the captor lives.
    bool grab(float, GrabbedFrame& frame, std::string& error) override {
        // Counted before the failure check, so a count of zero proves the captor was not asked at
        // all.
        ++grabs;
        if (fail) {
            error = "told to fail";
            return false;
        }
        frame.view = {bytes_.data(), w_, h_, static_cast<std::size_t>(w_ * 4), PixelLayout{4, 2, 1, 0}, false};
        frame.scaled = false;
        return true;
    }

private:
    int w_, h_;
    std::vector<std::uint8_t> bytes_;
};

std::vector<std::int32_t> values(const std::int32_t* p, std::size_t count) { return {p, p + count}; }

class ColorCall : public testing::Test {
protected:
    FakeCaptor captor{200, 100};  // a 20 x 10 grid at scale 0.1
    AreaColorResult result;
};

TEST_F(ColorCall, GivesOneColourPerWholeGroupOfFour) {
    // Nine values hold two whole groups; the lone 99 makes no area and is left out of the result.
    const std::int32_t areas[9] = {0, 0, 10, 10, 10, 0, 20, 10, 99};
    const std::int32_t* got = colorCall(captor, result, 0.1f, areas, 9);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(result.areaCount(), 2u);
    EXPECT_EQ(values(got, 6), (std::vector<std::int32_t>{255, 0, 0, 0, 0, 255}));
}

TEST_F(ColorCall, NoAreasGiveAResultWithNoValues) {
    EXPECT_NE(colorCall(captor, result, 0.1f, nullptr, 0), nullptr);
    EXPECT_EQ(result.areaCount(), 0u);
}

TEST_F(ColorCall, AreasOffTheImageAreClippedOrBlack) {
    // The fourth area's width, max - min, doesn't fit in 32 bits, so subtracting its sides before
    // clipping would overflow.
    const std::int32_t areas[] = {
        15, 5, 400, 300,                  // over the right and bottom edge: the blue inside
        -50, -50, 3, 3,                   // over the top-left corner: the red inside
        25, 0, 40, 10,                    // right of the image: black
        std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max(), 10,  // the lot
        8, 8, 2, 2,                       // corners swapped: black
    };
    const std::int32_t* got = colorCall(captor, result, 0.1f, areas, 20);
    ASSERT_NE(got, nullptr);
    const std::vector<std::int32_t> colours = values(got, 15);
    EXPECT_EQ(std::vector<std::int32_t>(colours.begin(), colours.begin() + 9),
              (std::vector<std::int32_t>{0, 0, 255, 255, 0, 0, 0, 0, 0}));
    // Each half fills 10 x 10 = 100 grid pixels, so the tie may go to either; indexes 9 and 11 are
    // the fourth area's red and blue.
    EXPECT_TRUE(colours[9] == 255 || colours[11] == 255) << "half red, half blue gives one of them";
    EXPECT_EQ(std::vector<std::int32_t>(colours.begin() + 12, colours.end()), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(ColorCall, AFailedCallGivesThePreviousResultOnlyWhenItHasAsManyAreas) {
    const std::int32_t two[] = {0, 0, 10, 10, 10, 0, 20, 10};
    captor.fail = true;
    EXPECT_EQ(colorCall(captor, result, 0.1f, two, 8), nullptr) << "nothing has succeeded yet";

    captor.fail = false;
    const std::int32_t* first = colorCall(captor, result, 0.1f, two, 8);
    ASSERT_NE(first, nullptr);

    captor.fail = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(colorCall(captor, result, 0.1f, two, 8), first) << "an unchanged screen keeps the last colours";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Captured image failed"), std::string::npos);

    // A caller asking for more (or fewer) areas must never be handed a result of two.
    const std::int32_t three[] = {0, 0, 10, 10, 10, 0, 20, 10, 0, 0, 20, 10};
    EXPECT_EQ(colorCall(captor, result, 0.1f, three, 12), nullptr);
    EXPECT_EQ(colorCall(captor, result, 0.1f, two, 4), nullptr);
    // The two refusals above must not have dropped the held result.
    EXPECT_EQ(colorCall(captor, result, 0.1f, two, 8), first);
}

TEST_F(ColorCall, BadArgumentsFailWithoutCapturing) {
    const std::int32_t areas[] = {0, 0, 10, 10};
    testing::internal::CaptureStderr();
    // NaN fails every ordered comparison, so a check for scale <= 0 or scale > 1 alone would let
    // it through.
    for (float scale : {0.0f, -0.1f, 1.5f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(colorCall(captor, result, scale, areas, 4), nullptr) << scale;
    EXPECT_EQ(colorCall(captor, result, 0.1f, areas, -4), nullptr);
    EXPECT_EQ(colorCall(captor, result, 0.1f, nullptr, 4), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("is not in (0, 1]"), std::string::npos) << errors;
    EXPECT_EQ(captor.grabs, 0);
}

TEST_F(ColorCall, EachCallReplacesTheResult) {
    const std::int32_t left[] = {0, 0, 10, 10};
    const std::int32_t right[] = {10, 0, 20, 10};
    colorCall(captor, result, 0.1f, left, 4);
    EXPECT_EQ(values(colorCall(captor, result, 0.1f, right, 4), 3), (std::vector<std::int32_t>{0, 0, 255}));
    result.reset();
    EXPECT_TRUE(result.empty());
}

}  // namespace
}  // namespace pixgrab
