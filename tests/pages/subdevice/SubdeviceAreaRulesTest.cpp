// The area table and the area view's drop rules.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SpecialFakes.h"
#include "pages/subdevice/SubDeviceAreaViewState.h"
#include "pages/subdevice/SubdeviceAreas.h"

namespace luxa::pages::test {
namespace {

using model::RgbColor;

// Two layers are checked without any widget: the functions that turn an area code into a label or
// colour, and SubDeviceAreaViewState, which groups sub-devices by area and judges drops. For the
// second, the fixture fills the manager's lists and regroup hands them to the view. A test then
// calls dragStarted with a key, which fixes the source area, before decideDrop gives the verdict;
// acceptDrop makes the move.
TEST(SubdeviceAreas, LabelsColoursAndTheDemoSetAgreeAreaByArea) {
    struct Row {
        int code;
        const char* label;
        RgbColor colour;
    };
    const Row rows[] = {{0, "B2", {123, 245, 247}}, {1, "R1", {123, 245, 100}}, {2, "T1", {255, 255, 76}},
                        {3, "T2", {255, 137, 57}},  {4, "T3", {255, 54, 54}},   {5, "L1", {240, 49, 255}},
                        {6, "B1", {0, 0, 232}}};
    const model::SideColorSet demo = fillAreaDemoColors("10-COM5-Manager");
    EXPECT_EQ(demo.bindProductId, "10-COM5-Manager");
    // Three top colours and one on each of the four other sides make seven, one for each row of
    // the table.
    EXPECT_EQ(demo.top.size(), 3u);
    EXPECT_EQ(demo.rightBottom.size(), 1u);
    EXPECT_EQ(demo.right.size(), 1u);
    EXPECT_EQ(demo.left.size(), 1u);
    EXPECT_EQ(demo.leftBottom.size(), 1u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(areaCodeLabel(row.code), row.label);
        EXPECT_EQ(areaDemoColour(row.code), row.colour);
        // The box on screen shows the colour the lamp gets.
        EXPECT_EQ(areaBoxColour(demo, row.code), row.colour);
    }
    // Both neighbours of the range 0 to 6 are tried, and 255, the code for unassigned; such codes
    // give an empty label and no colour rather than a default one.
    for (int code : {-1, 7, 254, 255}) {
        EXPECT_EQ(areaCodeLabel(code), "");
        EXPECT_FALSE(areaDemoColour(code));
    }
}

TEST(SubdeviceAreas, AMissingTopColourLeavesItsBoxWhite) {
    model::SideColorSet demo = fillAreaDemoColors("x");
    // Codes 2, 3 and 4 read positions 0, 1 and 2 of top. With one entry left, code 2 keeps its
    // colour and the other two fall back to white.
    demo.top.resize(1);
    EXPECT_EQ(areaBoxColour(demo, 2), (RgbColor{255, 255, 76}));
    EXPECT_EQ(areaBoxColour(demo, 3), (RgbColor{255, 255, 255}));
    EXPECT_EQ(areaBoxColour(demo, 4), (RgbColor{255, 255, 255}));
}

TEST(SubdeviceAreas, AnAllZeroAddressCannotBeAddressed) {
    model::K5TSubdeviceModel sub;
    EXPECT_FALSE(hasNonZeroAddress(sub));
    // One non-zero number is enough, even in the last place.
    sub.mac = {0, 0, 0, 0, 0, 1};
    EXPECT_TRUE(hasNonZeroAddress(sub));
}

class AreaDropTable : public ::testing::Test {
protected:
    AreaDropTable() {
        // Area 1 holds three, area 2 one, plus one unassigned.
        world.manager->wirelessDeviceList.clear();
        world.manager->findWirelessDeviceList.clear();
        for (int i = 0; i < 3; ++i) world.addSubdevice(*world.manager, 10 + i, {1, 1, 1, 1, 1, 10 + i}, 1, true);
        world.addSubdevice(*world.manager, 20, {2, 2, 2, 2, 2, 2}, 2, true);
        world.addSubdevice(*world.manager, 30, {3, 3, 3, 3, 3, 3}, 255, false);
        world.addSubdevice(*world.manager, 40, {4, 4, 4, 4, 4, 4}, 42, true);  // a code no area has
        regroup();
    }
    // Joins the bound and the found lamps into one list for the view. Call it again after the
    // manager's lists or their objects change, since the view groups what it was last given.
    void regroup() {
        SubDeviceAreaViewState::SubdeviceList list;
        for (auto& s : world.manager->wirelessDeviceList) list.push_back(s);
        for (auto& s : world.manager->findWirelessDeviceList) list.push_back(s);
        view.regroup(list);
    }
    // Builds the key from the lamp's current values, looking among the bound lamps first; an index
    // in neither list gives an empty key.
    SubdeviceKey keyOf(int index) {
        for (auto* list : {&world.manager->wirelessDeviceList, &world.manager->findWirelessDeviceList})
            for (auto& s : *list)
                if (s->deviceIndex == index) return SubdeviceKey::of(*s);
        return {};
    }
    SpecialWorld world;
    SubDeviceAreaViewState view{kAreaCapacity};
};

TEST_F(AreaDropTable, DropDecisions) {
    EXPECT_EQ(view.area(1).size(), 3u);
    EXPECT_EQ(view.area(255).size(), 1u);
    struct Case {
        int dragged;
        int target;
        AreaDrop expected;
        int source;
    };
    // Lamp 20 sits alone in area 2: area 1 already holds three, so that drop is refused, while the
    // empty area 3 takes it. A source of -1 means the key matched no shown lamp, and any such drop
    // is ignored.
    const Case cases[] = {
        {20, 2, AreaDrop::ignore, 2},       // back onto its own box
        {20, 1, AreaDrop::refuseFull, 2},   // three already there
        {30, 1, AreaDrop::refuseFull, 255},
        {20, 3, AreaDrop::accept, 2},
        {30, 6, AreaDrop::accept, 255},
        {10, 0, AreaDrop::accept, 1},       // out of a full area is fine
        {40, 0, AreaDrop::ignore, -1},      // not shown, so no source
        {99, 0, AreaDrop::ignore, -1},      // gone from every list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dragged << " -> " << c.target);
        SubdeviceKey key = keyOf(c.dragged);
        // No object has index 99, so a filled-in key is made by hand; it stands for a lamp that
        // vanished after its drag began.
        if (c.dragged == 99) key = SubdeviceKey{kManagerId, 4, 99, {9, 9, 9, 9, 9, 99}};
        view.dragStarted(key);
        EXPECT_EQ(view.dragSourceArea(), c.source);
        EXPECT_EQ(view.decideDrop(c.target), c.expected);
    }
}

TEST_F(AreaDropTable, ADragFindsItsSubdeviceByIndexAndAddressAfterTheListsWereReplaced) {
    const SubdeviceKey key = keyOf(30);
    world.replaceSubdeviceObjects();
    regroup();
    view.dragStarted(key);
    EXPECT_EQ(view.dragSourceArea(), 255);
    ASSERT_EQ(view.decideDrop(4), AreaDrop::accept);
    // The view moves the lamp itself, from 255 to 4, with no further regroup.
    view.acceptDrop(key, 4);
    ASSERT_EQ(view.area(4).size(), 1u);
    EXPECT_EQ(view.area(4).front()->deviceIndex, 30);
    EXPECT_TRUE(view.area(255).empty());

    // Same index, another address: a different lamp.
    SubdeviceKey stranger = key;
    // Only the last address number changes, from 3 to 77, so a lookup by index alone would wrongly
    // find lamp 30.
    stranger.mac.back() = 77;
    view.dragStarted(stranger);
    EXPECT_EQ(view.dragSourceArea(), -1);
}

}  // namespace
}  // namespace luxa::pages::test
