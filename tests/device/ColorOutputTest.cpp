// Main-side colour output: cutting flat lists, zone counts, presets and power requests.

#include <gtest/gtest.h>

#include "device/colour/ColorOutput.h"

namespace luxa::device {
namespace {

using model::DeviceLightModelSendType;
using model::RgbColor;

// Colour i is (i, 0, 0), so a picked colour shows its source index.
ColorList numbered(int n) {
    ColorList list;
    for (int i = 0; i < n; ++i) list.push_back(RgbColor{i, 0, 0});
    return list;
}

std::vector<int> indexes(const ColorList& list) {
    std::vector<int> out;
    for (const auto& c : list) out.push_back(c.r);
    return out;
}

// A segment longer than count is sampled with step = length / count, starting half a step in: 10
// colours for 4 lamps give step 2 and positions 1, 3, 5, 7. A shorter one is copied as it is.
// Positions outside the list are left out: from 4 to 20 for 2 lamps the step is 8, and positions 8
// and 16 lie beyond a list of 6.
TEST(SampleSegment, PicksEvenlyAndNeverReadsOutsideTheList) {
    struct Case {
        int size, start, end, count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {10, 0, 10, 4, {1, 3, 5, 7}},         // step 2, half step 1
        {6, 0, 6, 12, {0, 1, 2, 3, 4, 5}},    // more lamps than colours: the colours once
        {6, 4, 8, 8, {4, 5}},                 // copy clipped at the end of the list
        {6, 0, 10, 4, {1, 3, 5}},             // sampled positions beyond the list are left out
        {6, 4, 20, 2, {}},                    // segment wholly outside the list
        {10, 3, 3, 4, {}},                    // start == end
        {10, 0, 10, 0, {}},                   // count 0
        {0, 0, 4, 4, {}},                     // empty list
        {10, 8, 4, 2, {}},                    // end before start
        {10, -4, 2, 8, {0, 1}},               // negative start: only positions inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " [" << c.start << "," << c.end << ") x" << c.count);
        EXPECT_EQ(indexes(sampleSegment(numbered(c.size), c.start, c.end, c.count)), c.expected);
    }
}

// The initialiser and the flat list use different orders. SideLengths starts with top, then the
// two bottom pieces, then left and right; the flat list runs rightBottom, right, top, left,
// leftBottom. Nine colours are asked for and eight given, so the shortfall lands on the last
// segment.
TEST(SplitFlatColors, CutsInFlatOrderAndKeepsEachSegment) {
    // rightBottom 1, right 2, top 3, left 2, leftBottom 1 -> 9 colours
    const auto sides = splitFlatColors(numbered(8), SideLengths{3, 1, 1, 2, 2});
    EXPECT_EQ(sides.bindProductId, "---");
    EXPECT_EQ(indexes(sides.rightBottom), (std::vector<int>{0}));
    EXPECT_EQ(indexes(sides.right), (std::vector<int>{1, 2}));
    EXPECT_EQ(indexes(sides.top), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(indexes(sides.left), (std::vector<int>{6, 7}));
    EXPECT_TRUE(sides.leftBottom.empty());  // the list ran out
}

// Asking for 3 with 1 present gives 4 entries: the colour kept, then default blue. A list that
// already has 3 is left alone, so the extra entry appears just when padding was needed.
TEST(PadSideList, PadsShortListsToOneMoreThanAsked) {
    ColorList one{RgbColor{9, 9, 9}};
    padSideList(one, 3);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[0], (RgbColor{9, 9, 9}));
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(one[i], model::defaultBlue());

    ColorList full = numbered(3);
    padSideList(full, 3);
    EXPECT_EQ(full.size(), 3u);
}

class RecordingClient : public DeviceThreadClient {
public:
    void sendToDeviceThread(MainSendPayload payload) override { posted.push_back(std::move(payload)); }
    // Call it after at least one post, since back() on an empty vector is undefined. std::get
    // throws if the last payload is not a colour request. The reference points into posted, so a
    // later post may leave it dangling.
    const ColorSendRequest& lastRequest() const { return std::get<ColorSendRequest>(posted.back()); }
    std::vector<MainSendPayload> posted;
};

std::shared_ptr<model::ProductModel> lightBar(const std::string& port, int top) {
    auto bar = std::make_shared<model::LightBarModel>();
    bar->type = 1;
    bar->name = "bar";
    bar->port = port;
    bar->top = top;
    return bar;
}

// products is built on selection, and output on products and client, so the members must stay
// declared in this order.
class ColorOutputTest : public testing::Test {
protected:
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    RecordingClient client;
    ColorOutput output{products, client};

    void link() { products.enterLinkedGroup(products.products); }
};

// While linked, the identity passed in does not matter, so "x" works. The group supplies its own
// top count of 12, and the capped count is the least of that, the largest product's top and 6. The
// counts follow the products live: changing the tops to 4 and 5 after linking gives min(12, 5) =
// 5.
TEST_F(ColorOutputTest, LinkedCountsFollowTheGroupAndTheLargestProduct) {
    selection.isLinkage = true;
    // Linked, no group yet: every count is 0 and group-count cutting gives empty sides.
    EXPECT_EQ(output.zoneCounts().zoneCounts("x"), SideLengths{});
    EXPECT_EQ(output.zoneCounts().cappedCounts("x"), SideLengths{});
    output.sendColorsToCurrentDevice(DeviceLightModelSendType::COMMON, numbered(32), {}, true, true);
    ASSERT_EQ(client.posted.size(), 1u);
    const auto& sides = *client.lastRequest().sides;
    EXPECT_EQ(sides.bindProductId, "999999-linkName");
    EXPECT_TRUE(sides.top.empty() && sides.left.empty() && sides.right.empty() && sides.leftBottom.empty() &&
                sides.rightBottom.empty());

    products.products->push_back(lightBar("COM1", 8));
    products.products->push_back(lightBar("COM2", 20));
    auto manager = std::make_shared<model::ProductWirelessManagerModel>();
    manager->type = 10;
    // The last check is the one that proves this: if 200 counted, the result there would be 6 and
    // not 5.
    manager->top = 200;  // managers never count
    products.products->push_back(manager);
    link();
    EXPECT_EQ(output.zoneCounts().zoneCountTop("x"), 12);
    EXPECT_EQ(output.zoneCounts().cappedTopCount("x"), 6);  // min(12, 20) capped at 6
    EXPECT_EQ(output.zoneCounts().cappedCounts("x"), (SideLengths{6, 2, 2, 3, 3}));

    (*products.products)[0]->top = 4;
    (*products.products)[1]->top = 5;
    EXPECT_EQ(output.zoneCounts().cappedTopCount("x"), 5);
}

// Each side is capped on its own: top 3 is under 6 and stays, 4 becomes 2 and 6 becomes 3. An id
// with no product gives zero lengths and not an error.
TEST_F(ColorOutputTest, SingleProductCountsAndUnknownIdentity) {
    products.products->push_back(lightBar("COM1", 3));
    const std::string id = (*products.products)[0]->getIdentityID();
    EXPECT_EQ(output.zoneCounts().zoneCounts(id), (SideLengths{3, 4, 4, 6, 6}));
    EXPECT_EQ(output.zoneCounts().cappedCounts(id), (SideLengths{3, 2, 2, 3, 3}));
    EXPECT_EQ(output.zoneCounts().zoneCounts("1-COM9-none"), SideLengths{});
}

// The lengths passed in say how the 16 colours are cut (2 + 3 + 6 + 3 + 2); the product's stored
// counts say how many each piece may keep. Only top has more colours than its count, 6 against 2,
// so it is sampled at 5 + 1 and 5 + 4. The others are copied.
TEST_F(ColorOutputTest, BuildSideColorSetSamplesEachSegmentToTheStoredCount) {
    auto bar = lightBar("COM1", 2);  // top 2, leftBottom 4, rightBottom 4, left 6, right 6
    products.products->push_back(bar);
    // Segments: rightBottom 0-1, right 2-4, top 5-10, left 11-13, leftBottom 14-15.
    const auto sides = output.buildSideColorSet(bar->getIdentityID(), numbered(16), SideLengths{6, 2, 2, 3, 3});
    EXPECT_EQ(sides.bindProductId, bar->getIdentityID());
    EXPECT_EQ(indexes(sides.rightBottom), (std::vector<int>{0, 1}));
    EXPECT_EQ(indexes(sides.right), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(indexes(sides.top), (std::vector<int>{6, 9}));  // 6 colours to 2: step 3, half 1
    EXPECT_EQ(indexes(sides.left), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(indexes(sides.leftBottom), (std::vector<int>{14, 15}));
}

// Each side ends at its capped count, 2, 3, 6, 3 and 2 in flat order, 16 colours together. A long
// side is sampled down and a short one filled with default blue to exactly its count, without the
// extra entry that padSideList leaves.
TEST_F(ColorOutputTest, PresetToFlatColorsPadsACopyAndLeavesThePresetAlone) {
    products.products->push_back(lightBar("COM1", 12));
    const std::string id = (*products.products)[0]->getIdentityID();
    model::ColorPreset preset;
    preset.topLightList = {RgbColor{1, 1, 1}};
    preset.rightBottomLightList = numbered(5);
    preset.rightLightList = {};
    preset.leftLightList = numbered(3);
    preset.leftBottomLightList = {RgbColor{7, 7, 7}};
    // Taken before the call. Padding in place would lengthen the stored lists, and the next use
    // would see blue as part of the preset.
    const model::ColorPreset before = preset;

    const ColorList flat = output.presetToFlatColors(id, preset);
    const RgbColor blue = model::defaultBlue();
    const ColorList expected{
        RgbColor{1, 0, 0}, RgbColor{3, 0, 0},                     // rightBottom: 5 to 2
        blue, blue, blue,                                         // right: padded from empty
        RgbColor{1, 1, 1}, blue, blue, blue, blue, blue,          // top: one colour padded to 6
        RgbColor{0, 0, 0}, RgbColor{1, 0, 0}, RgbColor{2, 0, 0},  // left as stored
        RgbColor{7, 7, 7}, blue,                                  // leftBottom padded to 2
    };
    EXPECT_EQ(flat, expected);
    EXPECT_EQ(preset.topLightList, before.topLightList);
    EXPECT_EQ(preset.rightLightList, before.rightLightList);
    EXPECT_EQ(preset.leftBottomLightList, before.leftBottomLightList);
}

// Both routes, the one that cuts a flat list and the one that takes finished sides, stop at the
// false power entry, so a running effect cannot light the device again.
TEST_F(ColorOutputTest, SwitchedOffDevicePostsNoColours) {
    selection.selectedId = "1-COM1-bar";
    selection.powerById["1-COM1-bar"] = false;
    output.sendColorsToCurrentDevice(DeviceLightModelSendType::COMMON, numbered(10), {}, true, false);
    output.sendSidesRequest(model::SideColorSet("1-COM1-bar"), DeviceLightModelSendType::COMMON, true);
    EXPECT_TRUE(client.posted.empty());
}

// TERVO carries the sides and drops the sub-device colours, WIRELESS does the reverse, and ALLSEND
// carries both. The last argument governs the colour corrections: false turns off gains and
// saturation boost for TERVO.
TEST_F(ColorOutputTest, SendTypesFillTheirRequests) {
    selection.selectedId = "10-COM2-mgr";
    selection.topPageIndex = 1;
    model::SideColorSet sides("10-COM2-mgr");
    sides.top = numbered(3);
    const ColorList sub{RgbColor{5, 6, 7}};

    output.dispatchBySendType(DeviceLightModelSendType::TERVO, sides, sub, false);
    output.dispatchBySendType(DeviceLightModelSendType::WIRELESS, sides, sub, true);
    output.dispatchBySendType(DeviceLightModelSendType::ALLSEND, sides, sub, true);
    ASSERT_EQ(client.posted.size(), 3u);

    const auto& tervo = std::get<ColorSendRequest>(client.posted[0]);
    EXPECT_EQ(tervo.deviceLightModelSendType, DeviceLightModelSendType::TERVO);
    EXPECT_FALSE(tervo.applyGains);
    EXPECT_FALSE(tervo.saturationBoost);
    EXPECT_EQ(tervo.sides->top, sides.top);
    EXPECT_TRUE(tervo.subdeviceColorList.empty());
    EXPECT_EQ(tervo.selection.topPageIndex, 1);
    EXPECT_DOUBLE_EQ(tervo.smoothing, 0.65);

    const auto& wireless = std::get<ColorSendRequest>(client.posted[1]);
    EXPECT_EQ(wireless.deviceLightModelSendType, DeviceLightModelSendType::WIRELESS);
    EXPECT_EQ(wireless.sides->top, (ColorList{RgbColor{}}));  // a fresh set of the identity
    EXPECT_EQ(wireless.sides->bindProductId, "10-COM2-mgr");
    EXPECT_EQ(wireless.subdeviceColorList, sub);
    EXPECT_TRUE(wireless.applyGains);

    const auto& all = std::get<ColorSendRequest>(client.posted[2]);
    EXPECT_EQ(all.deviceLightModelSendType, DeviceLightModelSendType::ALLSEND);
    EXPECT_EQ(all.sides->top, sides.top);
    EXPECT_EQ(all.subdeviceColorList, sub);
}

// Linking and allOff are set on the request's own copy of the selection. Written to the shared
// one, they would turn the current device into the group.
TEST_F(ColorOutputTest, AllLightsOffLeavesTheMainSelectionAsItWas) {
    selection.selectedId = "1-COM1-bar";
    output.sendPowerOffRequest(true);
    ASSERT_EQ(client.posted.size(), 1u);
    const auto& request = client.lastRequest();
    EXPECT_EQ(request.deviceId(), "999999-linkName");
    EXPECT_TRUE(request.mustSend);
    EXPECT_TRUE(request.selection.isLinkage);
    EXPECT_TRUE(request.selection.allOff);
    for (Side side : kFlatSideOrder) EXPECT_EQ(sideList(*request.sides, side), (ColorList{RgbColor{}}));

    EXPECT_FALSE(selection.isLinkage);
    EXPECT_FALSE(selection.allOff);
    EXPECT_EQ(products.currentDeviceId(), "1-COM1-bar");
}

// The power state lands in two places, the model's isOn and powerById under the current id. After
// linking, the same call writes to the group and the group's id instead.
TEST_F(ColorOutputTest, SetPowerRecordsAndSwitchesOff) {
    products.products->push_back(lightBar("COM1", 12));
    const std::string id = (*products.products)[0]->getIdentityID();
    selection.selectedId = id;

    output.setPower(false);
    EXPECT_FALSE((*products.products)[0]->isOn);
    EXPECT_FALSE(selection.powerById.at(id));
    ASSERT_EQ(client.posted.size(), 1u);
    EXPECT_EQ(client.lastRequest().deviceId(), id);
    EXPECT_TRUE(client.lastRequest().mustSend);
    // Switching off one device must not ask for the hold over every device that
    // sendPowerOffRequest(true) requests.
    EXPECT_FALSE(client.lastRequest().selection.allOff);

    output.setPower(true);  // switching on sends nothing: the pages send their colours again
    EXPECT_TRUE((*products.products)[0]->isOn);
    EXPECT_EQ(client.posted.size(), 1u);

    link();
    output.setPower(false);
    EXPECT_FALSE(products.linkedGroup->isOn);
    EXPECT_FALSE(selection.powerById.at("999999-linkName"));
    EXPECT_EQ(client.lastRequest().deviceId(), "999999-linkName");
}

}  // namespace
}  // namespace luxa::device
