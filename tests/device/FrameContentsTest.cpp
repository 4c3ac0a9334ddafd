// Frame contents: lamp order, resampling, gains and saturation, sub-device area colours.

#include <gtest/gtest.h>

#include <cmath>

#include "FakeScheduler.h"
#include "device/colour/FrameContents.h"

namespace luxa::device {
namespace {

using Dir = model::LightEffectDirectionEnum;
using model::RgbColor;

// Reduces a list to its red channel, which holds the codes the tests below compare, in list order.
std::vector<int> reds(const ColorList& list) {
    std::vector<int> out;
    for (const auto& c : list) out.push_back(c.r);
    return out;
}

ColorList withReds(std::initializer_list<int> values) {
    ColorList list;
    for (int v : values) list.push_back(RgbColor{v, 0, 0});
    return list;
}

// Side colours carry their side in the tens and their position in the units.
model::SideColorSet codedSides() {
    // The tens rise in the order in which Dir::all strings the sides together, so an unmirrored
    // full frame reads as ascending numbers.
    model::SideColorSet sides("1-COM1-bar");
    sides.rightBottom = withReds({10});
    sides.right = withReds({20, 21});
    sides.top = withReds({30, 31, 32});
    sides.left = withReds({40, 41});
    sides.leftBottom = withReds({50});
    return sides;
}

// The lamp counts equal the list sizes in codedSides, so the codes come through one to one. With
// other counts the sides would be resampled and codes would repeat or drop out.
model::LightBarModel codedBar(Dir direction) {
    model::LightBarModel bar;
    bar.type = 1;
    bar.direction = direction;
    bar.top = 3;
    bar.leftBottom = 1;
    bar.rightBottom = 1;
    bar.left = 2;
    bar.right = 2;
    return bar;
}

TEST(LampOrder, EveryDirectionSelectsItsSegments) {
    const std::vector<int> none;
    // Whatever a direction selects, the segments keep the order right bottom, right, top, left,
    // left bottom. The reversal rows flip the lamps within a side, such as 40, 41 to 41, 40,
    // without moving the side itself.
    const std::pair<Dir, std::vector<int>> table[] = {
        {Dir::all, {10, 20, 21, 30, 31, 32, 40, 41, 50}},
        {Dir::top, {30, 31, 32}},
        {Dir::bottom, {10, 50}},
        {Dir::left, {40, 41}},
        {Dir::right, {20, 21}},
        {Dir::topBottom, {10, 30, 31, 32, 50}},
        {Dir::leftRight, {20, 21, 40, 41}},
        {Dir::leftTop, {30, 31, 32, 40, 41}},
        {Dir::rightTop, {20, 21, 30, 31, 32}},
        {Dir::rightBottom, {10, 20, 21, 50}},
        {Dir::leftBottom, {10, 40, 41, 50}},
        {Dir::empty11, none}, {Dir::empty12, none}, {Dir::empty13, none}, {Dir::empty14, none},
        {Dir::empty15, none}, {Dir::empty16, none}, {Dir::empty17, none}, {Dir::empty18, none},
        {Dir::empty19, none}, {Dir::empty20, none}, {Dir::empty21, none}, {Dir::empty22, none},
        {Dir::leftVerticalReversal, {41, 40}},
        {Dir::rightVerticalReversal, {21, 20}},
        {Dir::empty25, none},
        {Dir::leftRightReversal, {21, 20, 41, 40}},
        {Dir::leftTopVerticalReversal, {30, 31, 32, 41, 40}},
        {Dir::rightTopVerticalReversal, {21, 20, 30, 31, 32}},
        {Dir::rightBottomVerticalReversal, {10, 21, 20, 50}},
        {Dir::leftBottomVerticalReversal, {10, 41, 40, 50}},
        {Dir::leftOrderRightReversal, {21, 20, 40, 41}},
        {Dir::rightOrderLeftReversal, {20, 21, 41, 40}},
    };
    // Compares the row count with the enum's, so a direction added to the enum fails here until
    // the table grows with it.
    ASSERT_EQ(std::size(table), model::EnumNames<Dir>::values.size());
    for (const auto& [direction, expected] : table) {
        SCOPED_TRACE(model::enumText(direction));
        EXPECT_EQ(reds(assembleLightBarSides(codedSides(), codedBar(direction))), expected);
    }
}

TEST(LampOrder, ReversalMirrorsTheSidesBeforeAssembly) {
    auto sides = codedSides();
    auto bar = codedBar(Dir::all);
    bar.isLeftRightReversal = true;
    // Changes the sides in place: left and right trade places and each is also turned round, so
    // left receives 20, 21 as 21, 20. The top stays where it is but runs backwards, and the two
    // bottom parts trade places.
    mirrorSides(sides, bar);
    EXPECT_EQ(reds(sides.left), (std::vector<int>{21, 20}));
    EXPECT_EQ(reds(sides.right), (std::vector<int>{41, 40}));
    EXPECT_EQ(reds(sides.top), (std::vector<int>{32, 31, 30}));
    EXPECT_EQ(reds(sides.leftBottom), (std::vector<int>{10}));
    EXPECT_EQ(reds(sides.rightBottom), (std::vector<int>{50}));
}

TEST(LampOrder, DefaultBarGets32LampsAndAnEmptyDirectionAnEmptyFrame) {
    model::LightBarModel bar;
    model::SideColorSet sides("x");
    // Twelve colours a side do not match the expected total; the 32 comes from the lamp counts a
    // default bar has.
    for (Side side : kFlatSideOrder) sideList(sides, side) = withReds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(assembleLightBarSides(sides, bar).size(), 32u);

    bar.direction = Dir::empty11;
    ColorSendRequest request;
    request.sides = sides;
    // A direction without lamps still yields a frame. Its length field 00 01 covers just the 00
    // byte that precedes the colours.
    EXPECT_EQ(toHex(*lightBarFrame(bar, request)), "AA 55 01 00 01 00 0D 0A");
}

TEST(ResampleToCount, SpreadsOrPicksByARoundedStep) {
    struct Case {
        int n, count;
        std::vector<int> expected;
    };
    // The expected lists follow from a step rounded to a whole number, with halves going up. For 2
    // -> 5 the step is 5 / 2 = 2.5, so 3, and each colour is repeated up to three times: 0, 0, 0,
    // 1, 1. For 10 -> 4 it is 10 / 4 = 2.5, again 3, which picks 0, 3, 6, 9. For 3 -> 4 the step
    // is 1, the source runs out and its last colour is repeated.
    const Case cases[] = {
        {2, 5, {0, 0, 0, 1, 1}}, {10, 4, {0, 3, 6, 9}}, {3, 4, {0, 1, 2, 2}},
        {3, 8, {0, 0, 0, 1, 1, 1, 2, 2}}, {4, 4, {0, 1, 2, 3}}, {0, 4, {}}, {4, 0, {}}, {5, 2, {0, 3}},
    };
    for (const Case& c : cases) {
        ColorList list;
        for (int i = 0; i < c.n; ++i) list.push_back(RgbColor{i, 0, 0});
        SCOPED_TRACE(testing::Message() << c.n << " -> " << c.count);
        EXPECT_EQ(reds(resampleToCount(list, c.count)), c.expected);
    }
}

TEST(GainsAndSaturation, BoostKeepsBrightnessAndSkipsDarkGreyAndFullColours) {
    // Relies on saturationBoost being on by default; only `plain` switches it off.
    ColorSendRequest boost;
    ColorSendRequest plain;
    plain.saturationBoost = false;
    struct Case {
        RgbColor in;
        double gains[3];
        const ColorSendRequest* request;
        double saturation;  // expected HSV saturation afterwards
    };
    const Case cases[] = {
        {{128, 64, 64}, {1, 1, 1}, &boost, std::pow(0.5, 0.35)},  // 0.5 -> about 0.785
        {{100, 100, 100}, {1, 1, 1}, &boost, 0.0},                // grey stays grey
        {{16, 8, 8}, {1, 1, 1}, &boost, 0.5},                     // value 0.063: too dark to boost
        {{200, 0, 0}, {1, 1, 1}, &boost, 1.0},                    // fully saturated already
        {{128, 64, 64}, {1, 1, 1}, &plain, 0.5},                  // no boost asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.r << "," << c.in.g << "," << c.in.b);
        RgbColor color = c.in;
        applyGainsAndSaturation(color, *c.request, c.gains[0], c.gains[1], c.gains[2]);
        // The channels are whole numbers, so the saturation cannot be hit exactly: at value 128
        // one channel step moves it by about 0.008.
        EXPECT_NEAR(color.toHsv().saturation, c.saturation, 0.01);
        // Half a channel step of tolerance, so the largest channel has to keep its exact value.
        EXPECT_NEAR(color.toHsv().value, c.in.toHsv().value, 0.5 / 255);
    }
}

TEST(GainsAndSaturation, GainsShiftHueButNotBrightnessAndStayInRange) {
    ColorSendRequest plain;
    plain.saturationBoost = false;
    RgbColor white{255, 255, 255};
    // Red has the largest gain, so it remains the strongest channel and carries the kept
    // brightness, while green and blue fall behind it.
    applyGainsAndSaturation(white, plain, 0.45, 0.38, 0.25);  // the default bar gains
    EXPECT_EQ(white.r, 255);  // brightness kept, blue pulled down most
    EXPECT_LT(white.b, white.g);
    EXPECT_LT(white.g, white.r);

    RgbColor hot{200, 100, 0};
    // 200 * 2.55 is 510, far beyond a channel's range, so this case shows that the result is
    // brought back to the incoming brightness instead of overflowing.
    applyGainsAndSaturation(hot, plain, 2.55, 1.0, 1.0);  // gain byte 255
    for (int channel : {hot.r, hot.g, hot.b}) {
        EXPECT_GE(channel, 0);
        EXPECT_LE(channel, 255);
    }
    EXPECT_EQ(hot.r, 200);  // brightness of the incoming colour
}

TEST(DominantColor, MiddleWinsUnlessClearlyBeaten) {
    // In a list of three the middle is index 1. A full red beats a black middle, the dimmer blue
    // of the next line does not, and an empty list gives the default colour.
    EXPECT_EQ(dominantColor(ColorList{{255, 0, 0}, {0, 0, 0}, {0, 0, 0}}), (RgbColor{255, 0, 0}));
    EXPECT_EQ(dominantColor(ColorList{{0, 0, 100}, {0, 0, 0}, {0, 0, 0}}), (RgbColor{0, 0, 0}));
    EXPECT_EQ(dominantColor(ColorList{}), (RgbColor{}));
}

// Seven colours in three groups give 7 / 3 = 2 per group; the leftover 70 does not show in the
// result.
TEST(AreaColors, GroupsOfTheSidesFeedTheAreas) {
    // groups of two: dominant is the later (middle) colour of each pair, for equal saturation
    EXPECT_EQ(reds(groupDominantColors(withReds({10, 20, 30, 40, 50, 60, 70}), 3)), (std::vector<int>{20, 40, 60}));
    // fewer colours than groups: every group is the middle colour
    EXPECT_EQ(reds(groupDominantColors(withReds({10, 20}), 3)), (std::vector<int>{20, 20, 20}));
    // No colours give no groups at all, not black ones; turning a missing group into black is left
    // to areaColor.
    EXPECT_TRUE(groupDominantColors({}, 3).empty());

    auto sides = codedSides();
    const AreaColors groups = areaGroups(sides);
    // Pairs of area index and expected red. Area 1 gets 21, the later of 20 and 21; areas 2 to 4
    // share the top, one of its three colours each; 7 and 255 belong to no side and stay black.
    const std::pair<int, int> table[] = {{0, 10}, {1, 21}, {2, 30}, {3, 31}, {4, 32}, {5, 41}, {6, 50}, {7, 0}, {255, 0}};
    for (const auto& [area, red] : table) EXPECT_EQ(areaColor(area, groups).r, red) << "area " << area;

    sides.left.clear();  // a side without a group shows black
    EXPECT_EQ(areaColor(5, areaGroups(sides)), (RgbColor{}));
}

std::shared_ptr<model::WirelessSubdeviceModel> subdevice(int index, int area, int leds, double redGain) {
    auto sub = std::make_shared<model::K5TSubdeviceModel>();
    sub->deviceIndex = index;
    sub->areaIndex = area;
    sub->ledCount = leds;
    sub->redGain = redGain;
    return sub;
}

TEST(SubdeviceColors, SameAreaSameColourBeforeOwnGainsAndBlackWithoutArea) {
    model::ProductWirelessManagerModel manager;
    // Two sub-devices share area 1 and the third has no area. Their lamp counts 2, 1 and 1 make
    // four colours: entries 0 and 1 belong to the first, 2 to the second and 3 to the third.
    manager.wirelessDeviceList = {subdevice(1, 1, 2, 1.0), subdevice(2, 1, 1, 0.5), subdevice(3, 255, 1, 1.0)};
    model::SideColorSet sides("10-COM2-mgr");
    sides.right = {RgbColor{200, 100, 100}};
    ColorSendRequest request;
    request.saturationBoost = false;

    // Without gains the list shows the bare area colours, so both sub-devices in area 1 must match
    // exactly.
    request.applyGains = false;
    const ColorList raw = subdeviceColors(sides, manager, request);
    EXPECT_EQ(raw, (ColorList{{200, 100, 100}, {200, 100, 100}, {200, 100, 100}, {0, 0, 0}}));

    request.applyGains = true;
    const ColorList gained = subdeviceColors(sides, manager, request);
    ASSERT_EQ(gained.size(), 4u);
    EXPECT_EQ(gained[0], (RgbColor{200, 100, 100}));  // gains 1.0
    EXPECT_NE(gained[2], gained[0]);                  // its own red gain 0.5
    EXPECT_EQ(gained[3], (RgbColor{}));
    // The gains must work on copies. If they changed the side colours, one sub-device's gain would
    // leak into the others of its area and into the next frame.
    EXPECT_EQ(sides.right[0], (RgbColor{200, 100, 100}));
}

TEST(SubdeviceColors, ManagerFramesAndRawFrames) {
    model::ProductWirelessManagerModel manager;
    ColorSendRequest request;
    request.sides = codedSides();
    EXPECT_FALSE(wirelessManagerFrame(manager, request));  // no bound sub-devices

    manager.wirelessDeviceList = {subdevice(7, 0, 1, 1.0)};
    request.applyGains = false;
    // The length 00 06 covers the six bytes up to the 0D 0A tail. 07 is the sub-device's index,
    // and 0A 00 00 is red 10, the right bottom colour that area 0 shows.
    EXPECT_EQ(toHex(*wirelessManagerFrame(manager, request)), "AA 55 01 00 06 01 07 01 0A 00 00 0D 0A");

    // The raw frame takes its colours from this list and not from the sides, so 01 02 03 stands
    // where 0A 00 00 stood.
    request.subdeviceColorList = {RgbColor{1, 2, 3}};
    EXPECT_EQ(toHex(rawWirelessManagerFrame(manager, request)), "AA 55 01 00 06 01 07 01 01 02 03 0D 0A");

    // With all sides empty there is no frame, although a sub-device is bound.
    for (Side side : kFlatSideOrder) sideList(*request.sides, side).clear();
    EXPECT_FALSE(wirelessManagerFrame(manager, request));
}

// Stands in for a port: the tests set whether it is open and whether it accepts frames, then look
// at what reached it.
class RecordingSink : public FrameSink {
public:
    const std::string& portName() const override { return name; }
    bool isOpened() const override { return open; }
    bool enqueue(Bytes bytes, bool mustSend) override {
        // Recorded before the verdict is returned, so a refused frame is in the list too.
        frames.emplace_back(std::move(bytes), mustSend);
        return accept;
    }
    std::string name = "COM1";
    bool open = true;
    bool accept = true;
    std::vector<std::pair<Bytes, bool>> frames;
};

TEST(SendToLightBar, ClosedPortThrottleAndMustSend) {
    test::FakeScheduler clock;
    model::KeyedThrottle throttle(clock);
    RecordingSink sink;
    const auto bar = codedBar(Dir::top);
    ColorSendRequest request;
    request.sides = codedSides();
    request.applyGains = false;
    request.mustSend = true;

    sink.open = false;
    // A closed port must not use up the throttle: the clock stands still, yet the next send is
    // queued.
    EXPECT_EQ(sendToLightBar(sink, bar, request, throttle), FrameOutcome::nothing);
    sink.open = true;
    EXPECT_EQ(sendToLightBar(sink, bar, request, throttle), FrameOutcome::queued);
    EXPECT_EQ(sendToLightBar(sink, bar, request, throttle), FrameOutcome::refused);  // within 30 ms
    // Exactly 30 ms is enough for the throttle to let the port through again, so the refusal that
    // follows comes from the sink.
    clock.advance(Millis(30));
    sink.accept = false;
    EXPECT_EQ(sendToLightBar(sink, bar, request, throttle), FrameOutcome::refused);  // the queue said no
    // The two entries are the queued frame and the one the sink turned down; the throttled send
    // never reached the sink.
    ASSERT_EQ(sink.frames.size(), 2u);
    // Length 00 0A is ten bytes: the leading 00 and three lamps of three bytes, with reds 1E, 1F
    // and 20 for the top's 30, 31 and 32.
    EXPECT_EQ(toHex(sink.frames[0].first), "AA 55 01 00 0A 00 1E 00 00 1F 00 00 20 00 00 0D 0A");
    // The request's mustSend has to arrive at the sink unchanged.
    EXPECT_TRUE(sink.frames[0].second);
}

}  // namespace
}  // namespace luxa::device
