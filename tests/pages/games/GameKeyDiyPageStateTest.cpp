/*
 * Drives the key editor page's state without widgets, on a fake clock and fake game operations.
 * Edits go to the page's own game, and bindingChanged() sends it to the key hook as a throttled
 * trial. save() checks the game, stores it and asks the view to close with true, while back()
 * closes with false. The view hooks only record, so errors and pops show what a user would have
 * seen.
 */
#include <gtest/gtest.h>

#include "FakeGameModeOps.h"
#include "FakeScheduler.h"
#include "model/store/Json.h"
#include "pages/games/GameKeyDiyPageState.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using test::fakeGame;
using test::FakeGameModeOps;

// The page is declared last and so destroyed first, while the clock and ops it was given still
// exist.
struct DiyFixture : ::testing::Test {
    luxa::test::FakeScheduler clock;
    shell::LanguageState language{1};
    FakeGameModeOps ops;
    std::vector<std::string> errors;
    std::vector<bool> pops;
    std::unique_ptr<GameKeyDiyPageState> page;

    // Can be called again within a test: the old page is replaced, but ops, errors and pops keep
    // what they gathered. The hooks are set before create(), so nothing the page reports from then
    // on is lost.
    void open(model::GameModel game, bool isEdit = true) {
        page = std::make_unique<GameKeyDiyPageState>(language, clock, &ops, std::move(game), isEdit, 3);
        page->setViewHooks({[this](const std::string& key) { errors.push_back(key); },
                            [this](bool saved) { pops.push_back(saved); }});
        page->create();
    }
};

TEST_F(DiyFixture, ArgumentsAreReadAtConstruction) {
    open(fakeGame(100, "Mine", {{70}, {71}}));
    EXPECT_EQ(page->game().id, 100);
    EXPECT_EQ(page->bindingCount(), 2u);
    EXPECT_EQ(page->coverIndex(), 3);
    EXPECT_TRUE(page->hasBackButton());
}

// In clock time: one trial has run by 50 ms, and the two changes at 70 ms are held back. At 149 ms
// there is still one; at 150 ms the second arrives with key 72. Key 71 is not registered, because
// the trial takes the keys as they are when it runs.
TEST_F(DiyFixture, LiveTrialIsThrottledButTheLastChangeArrives) {
    open(fakeGame(100, "Mine", {{70}}));
    clock.advance(50ms);
    ASSERT_EQ(ops.hookRegistrations.size(), 1u);

    clock.advance(20ms);
    page->binding(0).keys = {71};
    page->bindingChanged();
    page->binding(0).keys = {72};
    page->bindingChanged();
    EXPECT_EQ(ops.hookRegistrations.size(), 1u);
    clock.advance(79ms);
    EXPECT_EQ(ops.hookRegistrations.size(), 1u);
    clock.advance(1ms);
    ASSERT_EQ(ops.hookRegistrations.size(), 2u);
    EXPECT_EQ(ops.lastRegistration(), (std::vector<std::vector<int>>{{72}}));

    // Long enough for the throttle window of the second trial to have passed, so the next change
    // has nothing to wait for.
    clock.advance(200ms);
    page->binding(0).keys = {73};
    page->bindingChanged();  // a quiet window: at once
    EXPECT_EQ(ops.lastRegistration(), (std::vector<std::vector<int>>{{73}}));
}

// Removal goes by row key and not by position, because positions shift: once the first row is
// gone, position 0 holds what was at 1.
TEST_F(DiyFixture, AddingOpensTheNewBindingAndRemovingFollowsRowIdentity) {
    open(fakeGame(100, "Mine", {{70}, {71}}));
    page->setExpanded(0);
    page->addBinding();
    EXPECT_EQ(page->expandedBinding(), 2);
    EXPECT_EQ(page->binding(2).keys, (std::vector<int>{65}));
    // Read before the removal; afterwards the same positions would give the keys of other rows.
    const int secondRow = page->rowKey(1);
    const int thirdRow = page->rowKey(2);
    page->removeBinding(page->rowKey(0));
    EXPECT_EQ(page->rowKey(0), secondRow);
    EXPECT_EQ(page->rowKey(1), thirdRow);
    EXPECT_EQ(page->expandedBinding(), 2);  // kept: no editor open now
    page->removeBinding(12345);             // an unknown row changes nothing
    EXPECT_EQ(page->bindingCount(), 2u);
}

TEST_F(DiyFixture, SaveValidatesStoresTheFileShapeAndPopsWithTrue) {
    // Holds two faults, a repeated key set and an empty one. The repeated set comes first in
    // binding order, so it is the one reported.
    open(fakeGame(100, "Mine", {{65}, {65}, {}}));
    EXPECT_FALSE(page->save());
    EXPECT_EQ(errors.back(), "game_model_error_key_same");
    EXPECT_TRUE(pops.empty());

    open(fakeGame(100, "Mine", {{17, 65}}));
    page->setName("Renamed");
    EXPECT_TRUE(page->save());
    EXPECT_EQ(pops, (std::vector<bool>{true}));
    EXPECT_TRUE(page->popsWithResult());
    ASSERT_EQ(ops.user.size(), 1u);
    // Serialised the way the file is written, so the field names are checked too and not just the
    // values in memory.
    const auto json = model::serializeGameModels(ops.user);
    const auto& stored = json.at(0);
    EXPECT_EQ(stored.at("id"), 100);
    EXPECT_EQ(stored.at("name"), "Renamed");
    const auto& binding = stored.at("gameKeyModelList").at(0);
    EXPECT_EQ(binding.at("keys"), model::Json::parse("[17,65]"));
    EXPECT_TRUE(binding.contains("result"));
    EXPECT_TRUE(binding.contains("isKeyboard"));
    EXPECT_TRUE(binding.at("KeyMouseEffect").contains("colorRgbs"));

    page->setName("Again");
    EXPECT_TRUE(page->save());
    EXPECT_EQ(ops.user.size(), 1u);  // same id: replaced, not appended
}

// The game itself is valid, so the error can only come from the refused write. An empty pops means
// the view was not asked to close.
TEST_F(DiyFixture, ASaveThatCannotBeWrittenKeepsThePageOpen) {
    ops.writable = false;
    open(fakeGame(100, "Mine", {{65}}));
    EXPECT_FALSE(page->save());
    EXPECT_EQ(errors.back(), "game_model_error_save");
    EXPECT_TRUE(pops.empty());
}

TEST_F(DiyFixture, BackPopsWithoutResultAndCancelsAPendingTrial) {
    open(fakeGame(100, "Mine", {{65}}));
    // At 60 ms the first trial has run but its window is still open, so the change on the next
    // line waits instead of running at once.
    clock.advance(60ms);
    page->bindingChanged();
    page->back();
    // Goes well past the moment the waiting trial was due; a count still at one shows that back()
    // dropped it.
    clock.advance(200ms);
    EXPECT_EQ(pops, (std::vector<bool>{false}));
    EXPECT_EQ(ops.hookRegistrations.size(), 1u);
}

}  // namespace
}  // namespace luxa::pages
