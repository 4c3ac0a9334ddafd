// The special tab's bar and selection, and the light-bar page's placement and
// colour reversal, on the fake scheduler.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SpecialFakes.h"
#include "pages/special/LightBarPageState.h"
#include "pages/special/SpecialProductHomePageState.h"

namespace luxa::pages::test {
namespace {

using namespace std::chrono_literals;
using model::LightEffectDirectionEnum;
using ::testing::ElementsAre;

// Keeps a current page name that follows pushes and closes, so the state under test can ask where
// it is and get an answer that fits its own earlier calls.
struct RecordingNavigator final : SpecialNavigator {
    std::string currentPageName() const override { return current; }
    void pushSpecialRoute(const std::string& routeName, const SpecialViewModel& model) override {
        current = routeName;
        // Both the route and the product key go into the line, because two light bars share a
        // route and differ only by key.
        pushes.push_back(routeName + " " + model.key);
    }
    void openNestedPage() override { pushes.push_back("EmptyPage"); }
    void closeNested() override {
        current = "EmptyPage";
        pushes.push_back("close");
    }
    std::string current = "EmptyPage";
    std::vector<std::string> pushes;
};

class SpecialHome : public ::testing::Test {
protected:
    SpecialHome() {
        barA = world.addLightBar("COM7");
        barB = world.addLightBar("COM8");
        // A default-built bar has no usable type and is there to be filtered out in every test of
        // this fixture.
        world.products.products->push_back(std::make_shared<model::LightBarModel>());  // type -1: no item
        state.setNavigator(&navigator);
    }
    // Links the whole product list into one group. Tests that skip this call see the
    // single-selection case.
    void linked() {
        world.selection.isLinkage = true;
        world.products.enterLinkedGroup(world.products.products);
    }
    // The order of these members matters: the state is built from parts of the world, and being
    // last it is destroyed first, before the navigator it was given.
    SpecialWorld world;
    std::shared_ptr<model::LightBarModel> barA, barB;
    RecordingNavigator navigator;
    SpecialProductHomePageState state{world.language, world.clock, world.products};
};

TEST_F(SpecialHome, TheBarHoldsTheSelectedProductOrEverySpecialProductOfTheGroup) {
    state.rebuildSpecialBar();
    // Two light bars exist as well, but without a linked group the selected manager is the only
    // item.
    ASSERT_EQ(state.models().size(), 1u);
    EXPECT_EQ(state.models()[0].key, kManagerId);
    EXPECT_EQ(state.models()[0].name, model::productModelName(10));

    linked();
    state.rebuildSpecialBar();
    // The group has four products and the one without a type drops out. The rest keep the order in
    // which they were added: manager, bar A, bar B.
    ASSERT_EQ(state.models().size(), 3u);
    EXPECT_EQ(state.models()[1].key, barA->getIdentityID());
    EXPECT_EQ(state.models()[2].key, barB->getIdentityID());
}

TEST_F(SpecialHome, InitialSelection) {
    linked();
    struct Case {
        std::string last;
        std::string expected;
    };
    // The remembered id counts only if an item in the bar has it. "---" and the id of a product
    // that is gone both fall back to the first item, the manager.
    const Case cases[] = {{"---", kManagerId}, {barB->getIdentityID(), barB->getIdentityID()}, {"9-COM99-Gone", kManagerId}};
    for (const Case& c : cases) {
        world.products.lastSpecialProductId = c.last;
        state.rebuildSpecialBar();
        ASSERT_NE(state.initialSpecialItem(), nullptr);
        EXPECT_EQ(state.initialSpecialItem()->key, c.expected) << c.last;
    }
    // With no group and a selection that matches no product there is nothing to fall back to, so
    // the result is null and callers must check for it.
    world.selection.isLinkage = false;
    world.selection.selectedId = "none";
    state.rebuildSpecialBar();
    EXPECT_EQ(state.initialSpecialItem(), nullptr);
}

TEST_F(SpecialHome, ShowOpensTheRememberedProductAfter500MsAndATapOnAnotherBarOpensItsOwnPage) {
    linked();
    world.products.lastSpecialProductId = barA->getIdentityID();
    state.create();
    state.showPage();  // a second show within the visit: still one selection step
    // At 499 ms only the empty nested page is open, and only once in spite of the second show. The
    // next millisecond reaches the 500 ms step.
    world.clock.advance(499ms);
    EXPECT_THAT(navigator.pushes, ElementsAre("EmptyPage"));
    world.clock.advance(1ms);
    const std::string barRoute = model::productModelName(9);
    EXPECT_THAT(navigator.pushes, ElementsAre("EmptyPage", barRoute + " " + barA->getIdentityID()));
    EXPECT_EQ(world.products.linkedGroup->modeAttribute.modeKey, "SPECIAL_DEVICE_SCENE");

    // Takes a copy, so the items passed in below stay valid even if a selection rebuilds the
    // state's own list.
    const auto models = state.models();
    state.selectSpecialViewModel(models[1], false);  // bar A again: already shown
    EXPECT_EQ(navigator.pushes.size(), 2u);
    // The route equals the current one, so comparing routes alone would wrongly skip this push;
    // the key has to be compared too.
    state.selectSpecialViewModel(models[2], false);  // bar B: same route, another bar
    EXPECT_EQ(navigator.pushes.back(), barRoute + " " + barB->getIdentityID());
    EXPECT_EQ(world.products.lastSpecialProductId, barB->getIdentityID());
    EXPECT_EQ(state.selectedKey(), barB->getIdentityID());

    state.closePage();
    EXPECT_EQ(navigator.pushes.back(), "close");
    // Lets any step still scheduled come due; after a close none of them may push a page.
    world.clock.advance(1s);
    EXPECT_EQ(navigator.pushes.back(), "close");
}

class LightBarPage : public ::testing::Test {
protected:
    // The store needs the world's folder and the config service needs the store, so the three must
    // stay declared in that order.
    LightBarPage() : store(world.dir / "nimraZavelUserConfig.json", model::JsonFileStore::Mode::CreateIfMissing) {
        bar = world.addLightBar("COM7");
        world.selection.selectedId = bar->getIdentityID();
    }
    // Opens a page for whatever bar the fixture holds at the time of the call, so a test can swap
    // the bar and open again. The argument is captured by value because the page's provider must
    // still work after this function returns. The 100 ms let the page's delayed opening steps run.
    std::unique_ptr<LightBarPageState> open() {
        SpecialViewModel argument;
        argument.type = 9;
        argument.key = bar->getIdentityID();
        auto page = std::make_unique<LightBarPageState>(
            world.language, world.clock,
            LightBarPageServices{world.products, world.deviceThread, world.throttle, &config, &world.dialogs,
                                 &world.modes, [argument] { return std::optional<SpecialViewModel>(argument); }});
        page->create();
        world.clock.advance(100ms);
        return page;
    }
    SpecialWorld world;
    model::LightBarUserConfigStore store;
    model::LightBarConfigService config{store};
    std::shared_ptr<model::LightBarModel> bar;
};

TEST_F(LightBarPage, PlacementAndReversalTapsTable) {
    enum Tap { hanging, desk, reversal };
    struct Case {
        LightEffectDirectionEnum start;
        bool startReversal;
        Tap tap;
        const char* command;  // "" when nothing is sent
        bool isReversal;
        bool isLeftRightReversal;
    };
    // A placement tap changes the direction and keeps the colour reversal, while a reversal tap
    // does the opposite. In the second row a reversed desk bar tapped to hanging is sent as left
    // order, still reversed. The stored isReversal is true just where the sent direction is
    // leftOrderRightReversal, so "all" stores false.
    const Case cases[] = {
        {LightEffectDirectionEnum::leftOrderRightReversal, false, desk, "light rightOrderLeftReversal plain", false, false},
        {LightEffectDirectionEnum::rightOrderLeftReversal, true, hanging, "light leftOrderRightReversal reversed", true, true},
        {LightEffectDirectionEnum::rightOrderLeftReversal, false, desk, "", false, false},  // already so
        {LightEffectDirectionEnum::all, false, hanging, "light leftOrderRightReversal plain", true, false},
        {LightEffectDirectionEnum::all, false, reversal, "light all reversed", false, true},
        {LightEffectDirectionEnum::leftOrderRightReversal, true, reversal, "light leftOrderRightReversal plain", true, false},
    };
    const std::string target = " -> " + bar->getIdentityID();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.start) << " tap " << c.tap);
        bar->direction = c.start;
        bar->isLeftRightReversal = c.startReversal;
        // All rows use the same bar and store, so the record is reset to keep one row's result out
        // of the next.
        store.upsert({bar->getIdentityID(), false, false});
        auto page = open();
        // Drops whatever opening the page sent, leaving only the effect of the tap.
        world.deviceThread.lines.clear();
        if (c.tap == reversal) page->tapColourReversal();
        else page->tapPlacement(c.tap == hanging ? LightBarPlacement::hanging : LightBarPlacement::desk);
        const auto commands = world.deviceThread.commands();
        if (std::string(c.command).empty()) {
            EXPECT_TRUE(commands.empty());
            // Nothing was sent, so there is no new record to compare; the loop goes on to the next
            // row.
            continue;
        }
        EXPECT_THAT(commands, ElementsAre(c.command + target));
        auto record = store.find(bar->getIdentityID());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->isReversal, c.isReversal);
        EXPECT_EQ(record->isLeftRightReversal, c.isLeftRightReversal);
    }
}

TEST_F(LightBarPage, FramesTheBarsOwnPlacementAndNothingForAPlacementNeverSet) {
    auto page = open();
    EXPECT_FALSE(page->framedPlacement());  // direction "all"
    page->tapPlacement(LightBarPlacement::hanging);
    EXPECT_EQ(page->framedPlacement(), LightBarPlacement::hanging);
    // The bar changed behind the page (the stored choice re-sent on reconnect).
    bar->direction = LightEffectDirectionEnum::rightOrderLeftReversal;
    world.deviceThread.lines.clear();
    // The same tap as before must send again. What counts as already set is the bar's present
    // direction, not the last tap.
    page->tapPlacement(LightBarPlacement::hanging);
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("light leftOrderRightReversal plain -> " + bar->getIdentityID()));
}

TEST_F(LightBarPage, TheTipShowsOnceARunAndStoresADefaultRecordOnlyThen) {
    auto first = open();
    world.clock.advance(100ms);
    EXPECT_EQ(world.dialogHost.top(), "Note:");
    EXPECT_TRUE(store.find(bar->getIdentityID()));
    // The tip has to go before the second page opens, or the empty-top check below would see the
    // first one.
    world.dialogs.closeAllDialogs();

    auto other = world.addLightBar("COM8");
    // The open helper reads this member, so the next page belongs to the new bar.
    bar = other;
    auto second = open();
    world.clock.advance(100ms);
    EXPECT_EQ(world.dialogHost.top(), "");
    // The default record is written together with the tip. No tip for this bar means no record
    // either.
    EXPECT_FALSE(store.find(other->getIdentityID()));
}

TEST_F(LightBarPage, ShowPreviewsTheSceneBehindTheSharedGate) {
    auto page = open();
    EXPECT_THAT(world.modes.calls, ElementsAre("stop", "mode SPECIAL_DEVICE_SCENE", "scene NimraZavelPage"));
    world.clock.advance(10ms);
    // Besides the call to the mode control, the bar's own mode key is updated, at the latest 10 ms
    // after opening.
    EXPECT_EQ(bar->modeAttribute.modeKey, "SPECIAL_DEVICE_SCENE");
    page->closePage();
    page->showPage();  // 100 ms after the first preview: the gate passes again at 100
    world.clock.advance(100ms);
    EXPECT_EQ(world.modes.calls.back(), "scene NimraZavelPage");
    // Shows that the second preview really ran, since the call checked above could be left from
    // the first. The first came at 100 ms at the latest and the clock is now at 210, so only a
    // newer pass can still hold a 100 ms gate shut.
    EXPECT_TRUE(world.throttle.tryPass(kScenePreviewThrottleKey, 100) == false);
}

TEST_F(LightBarPage, ArgumentsThatHoldNoBarLeaveEveryTapInert) {
    // Built by hand because the open helper always supplies a bar. Here the provider returns
    // nothing and the mode control is null, and the page must cope with both.
    LightBarPageState page(world.language, world.clock,
                           LightBarPageServices{world.products, world.deviceThread, world.throttle, &config,
                                                &world.dialogs, nullptr, [] { return std::optional<SpecialViewModel>(); }});
    page.create();
    world.clock.advance(1s);
    // Even a full second later the page has not got past its first build, as it has no bar to
    // show.
    EXPECT_TRUE(page.isFirstBuild());
    page.tapPlacement(LightBarPlacement::desk);
    page.tapColourReversal();
    EXPECT_TRUE(world.deviceThread.commands().empty());
}

}  // namespace
}  // namespace luxa::pages::test
