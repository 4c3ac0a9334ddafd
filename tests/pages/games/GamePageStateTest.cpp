/*
 * Drives the game page's state over fake game operations and a clock moved by hand. Tests fill
 * `ops` with games and stored preferences first, since the page reads them when it is entered, and
 * then call open(), which also runs the delayed entry steps. Afterwards they compare the page's
 * selection with what reached `ops`, and the view calls collected as strings in `shown`. Time
 * stands still between advances, so a check made before one sees the state at the tap itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeGameModeOps.h"
#include "FakeScheduler.h"
#include "pages/games/GamePageState.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using test::fakeGame;
using test::FakeGameModeOps;

// The page refers to the clock, the language and the operations, so it is the last member and is
// destroyed first.
struct GamePageFixture : ::testing::Test {
    luxa::test::FakeScheduler clock;
    shell::LanguageState language{1};
    FakeGameModeOps ops;
    std::vector<std::string> shown;
    std::unique_ptr<GamePageState> page;

    void SetUp() override {
        // Ids are 1 to 3 but list indexes 0 to 2, and user games follow from index 3. Tests below
        // depend on both numberings.
        ops.builtIn = {fakeGame(1, "Built-in A", {{81}}), fakeGame(2, "Built-in B", {{87}}),
                       fakeGame(3, "Built-in C", {{69}})};
    }
    void open() {
        page = std::make_unique<GamePageState>(language, clock, &ops);
        // The hooks are matched by position: remove, editor, tip, message, list animation, reload,
        // scroll. The animation hook is left empty and has a test of its own. The scroll entry
        // records the selection at the moment of the call, so it also shows that the game was
        // selected before the list scrolled.
        page->setViewHooks({[this](int i) { shown.push_back("remove " + std::to_string(i)); },
                            [this](const model::GameModel& g, bool isEdit, int i) {
                                shown.push_back("editor " + g.name + (isEdit ? " edit " : " new ") + std::to_string(i));
                            },
                            [this] { shown.push_back("tip"); },
                            [this](const std::string& key) { shown.push_back("message " + key); },
                            {}, [this] { shown.push_back("reload"); },
                            [this] { shown.push_back("scroll to " + std::to_string(page->selectedGame())); }});
        page->create();
        clock.advance(10ms);
    }
};

TEST_F(GamePageFixture, FirstVisitFillsTheDeviceFromThePreferencesAndTurnsMusicSyncOn) {
    ops.storedMusic = true;
    // An id, not an index: game 2 stands at index 1 and has key 87, which is what the checks below
    // expect.
    ops.storedGameId = 2;
    open();
    EXPECT_EQ(ops.calls.front(), "enterGameMode");
    EXPECT_EQ(page->selectedGame(), 1);
    EXPECT_EQ(ops.lastRegistration(), (std::vector<std::vector<int>>{{87}}));
    // Cleared once the device has been filled, so later visits take the device's settings instead
    // of the preferences.
    EXPECT_FALSE(ops.settings.reloadFromConfig);
    EXPECT_DOUBLE_EQ(ops.settings.smoothing, 0.65);  // no stored speed reads as Normal
    EXPECT_TRUE(ops.settings.musicSync);
    // Searched for anywhere in the calls, because its place among the other entry steps is not
    // part of the rule.
    EXPECT_NE(std::find(ops.calls.begin(), ops.calls.end(), "setMusicSync(on)"), ops.calls.end());
    EXPECT_TRUE(page->musicSync());
}

TEST_F(GamePageFixture, TheListAnimationPlaysOncePerVisit) {
    int replays = 0;
    // Made without open(), whose hooks leave out the animation one.
    page = std::make_unique<GamePageState>(language, clock, &ops);
    page->setViewHooks({{}, {}, {}, {}, [&replays] { ++replays; }, {}, {}});
    page->create();
    clock.advance(10ms);
    EXPECT_EQ(replays, 1) << "the first visit";
    page->closePage();
    page->showPage();
    clock.advance(10ms);
    EXPECT_EQ(replays, 2) << "a later visit";
}

TEST_F(GamePageFixture, LaterVisitsReadTheDeviceSettings) {
    // With the flag down the device's settings win: its 0.1 is kept against the stored 0.95, and
    // its game, the third built-in one, gives index 2.
    ops.settings.reloadFromConfig = false;
    ops.settings.smoothing = 0.1;
    ops.settings.gameModel = ops.builtIn[2];
    ops.storedSpeed = 0.95;
    open();
    EXPECT_DOUBLE_EQ(page->speed(), 0.1);
    EXPECT_EQ(page->selectedGame(), 2);
}

TEST_F(GamePageFixture, SpeedAndMusicSwitchReachDeviceAndPreferences) {
    open();
    page->onGameSpeedSelected(0.95);
    EXPECT_DOUBLE_EQ(ops.settings.smoothing, 0.95);
    EXPECT_EQ(ops.storedSpeed, 0.95);
    page->onGameMusicSwitch(true);
    EXPECT_TRUE(ops.storedMusic);
    EXPECT_EQ(ops.calls.back(), "setMusicSync(on)");
    EXPECT_TRUE(page->blinking());
    // The blink runs on the clock and is over by 2000 ms; the switch itself has already reached
    // the device by then.
    clock.advance(2000ms);
    EXPECT_FALSE(page->blinking());
    EXPECT_EQ(page->fadeTimeMs(), 50);
}

TEST_F(GamePageFixture, AMusicSwitchWhoseSaveFailsKeepsWhatIsStored) {
    open();
    // With saving refused, the page goes back to the stored value and sends that to the device.
    // The last call is therefore "off" although "on" was asked for.
    ops.saves = false;
    page->onGameMusicSwitch(true);
    EXPECT_FALSE(page->musicSync());
    EXPECT_EQ(ops.calls.back(), "setMusicSync(off)");
}

TEST_F(GamePageFixture, PictureShowsTheSubdeviceOverlayAndItsDarkDrawingWhileBlinking) {
    // The overlay adds a second layer above the computer picture. While the page blinks, each
    // layer is doubled, with the dark drawing listed just before its lit one, so two paths become
    // four.
    ops.illustrationChoice = {false, IllustrationOverlay::k5t};
    open();
    const auto paths = [this] {
        std::vector<std::string> result;
        for (const auto& layer : page->pictureLayers()) result.push_back(layer.path);
        return result;
    };
    const std::vector<std::string> still{"assets/images/game_computer.jpg", "assets/images/game_nimra_k5t.png"};
    EXPECT_EQ(paths(), still);
    page->onGameMusicSwitch(true);
    EXPECT_EQ(paths(), (std::vector<std::string>{"assets/images/game_computer_dark.jpg", "assets/images/game_computer.jpg",
                                                 "assets/images/game_nimra_k5t_dark.png",
                                                 "assets/images/game_nimra_k5t.png"}));
    EXPECT_EQ(page->opacity(), 0.0) << "the blink starts from the full picture";
    clock.advance(2000ms);
    EXPECT_EQ(paths(), still);
}

// Three built-in games and five added ones make eight, and at that point the add card disappears.
// The loop asserts the card before each addition, so it must not vanish earlier.
TEST_F(GamePageFixture, GameLimitHidesTheAddCardAndADeletionBringsItBack) {
    open();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(page->showsAddCard());
        page->addCustomGame();
        ops.user.push_back(fakeGame(100 + i, "Mine", {{70 + i}}));
        // The size is read before the page reloads its list, so it is the index the new game will
        // get: 3 on the first pass, 7 on the last.
        page->onGameEditorClosed(true, false, static_cast<int>(page->games().size()));
    }
    EXPECT_EQ(page->games().size(), 8u);
    EXPECT_FALSE(page->showsAddCard());
    // The newest user game is selected after the loop, so it is the one deleted. The card returns
    // only after the list has been reloaded, hence the advance.
    page->deleteSelectedGame();
    clock.advance(80ms);
    EXPECT_TRUE(page->showsAddCard());
}

TEST_F(GamePageFixture, DeleteTakesTheIdAtTheTapAndReachesTheStoreAfterThePageCloses) {
    ops.user = {fakeGame(100, "Mine", {{70}}), fakeGame(101, "Other", {{71}})};
    ops.storedGameId = 100;
    open();
    // Game 100 follows the three built-in ones at index 3, and game 101 stands at index 4.
    ASSERT_EQ(page->selectedGame(), 3);
    EXPECT_TRUE(page->showsEditAndDelete());

    page->deleteSelectedGame();
    page->deleteSelectedGame();  // a second tap during the animation does nothing
    page->tapGame(4);            // nor does a new selection change what is deleted
    EXPECT_EQ(ops.calls.back(), "delete 100");
    // The last call alone could not tell one deletion from two, so the entries are counted.
    EXPECT_EQ(std::count_if(ops.calls.begin(), ops.calls.end(),
                            [](const std::string& c) { return c.rfind("delete", 0) == 0; }),
              1);
    // The deleted game was the active one: the hook holds none of its keys.
    page->closePage();
    // Closing the page cancels its own delayed steps but must not lose the deletion. Game 101
    // stays, although index 4 was tapped during the animation.
    clock.advance(100ms);
    ASSERT_EQ(ops.user.size(), 1u);
    EXPECT_EQ(ops.user[0].id, 101);
}

TEST_F(GamePageFixture, DeletingTheFirstUserGameSelectsTheLastBuiltInOne) {
    ops.user = {fakeGame(100, "Mine", {{70}})};
    ops.storedGameId = 100;
    open();
    // Index 3 is removed with no user game after it, so selection moves to index 2. That is game 3
    // with key 69, and its id becomes the stored one. The empty registration is seen before the
    // clock moves, the new one after.
    page->deleteSelectedGame();
    EXPECT_EQ(ops.lastRegistration(), (std::vector<std::vector<int>>{}));  // the active game's keys are gone
    clock.advance(80ms);
    EXPECT_EQ(page->selectedGame(), 2);
    EXPECT_EQ(ops.lastRegistration(), (std::vector<std::vector<int>>{{69}}));
    EXPECT_EQ(ops.storedGameId, 3);
    EXPECT_FALSE(page->showsEditAndDelete());
}

TEST_F(GamePageFixture, AnEditorLeftWithoutSavingGivesTheStoredGameItsKeysBack) {
    ops.user = {fakeGame(100, "Mine", {{70}})};
    ops.storedGameId = 100;
    open();
    page->editSelectedGame();
    EXPECT_EQ(shown.back(), "editor Mine edit 3");
    // The trial puts key 90 in the hook while the stored game still has key 70. Leaving without
    // saving must register the stored game again, or the hook would keep the trial keys.
    ops.registerGameKeys(fakeGame(100, "Mine", {{90}}));  // the custom page's live trial
    page->onGameEditorClosed(false, true, 3);
    EXPECT_EQ(ops.lastRegistration(), (std::vector<std::vector<int>>{{70}}));
    EXPECT_EQ(page->selectedGame(), 3);
}

// Back from the custom page the list is made anew and scrolled to the game
// the user worked on: the edited one wherever it stands, a new one at the end.
TEST_F(GamePageFixture, BackFromTheCustomPageTheListShowsTheGameWorkedOn) {
    ops.user = {fakeGame(100, "Mine", {{70}}), fakeGame(101, "Other", {{71}}), fakeGame(102, "Third", {{72}})};
    ops.storedGameId = 100;
    open();
    page->editSelectedGame();
    shown.clear();
    page->onGameEditorClosed(true, true, 3);
    // The reload and the scroll are delayed steps, and their order matters: the list has to be
    // made anew before it can scroll to the game.
    clock.advance(10ms);
    EXPECT_EQ(shown, (std::vector<std::string>{"reload", "scroll to 3"})) << "the edited game, not the list's end";

    page->addCustomGame();
    ops.user.push_back(fakeGame(103, "New", {{73}}));
    shown.clear();
    // Three built-in and three user games came before it, so the new game has index 6.
    page->onGameEditorClosed(true, false, 6);
    clock.advance(10ms);
    EXPECT_EQ(shown, (std::vector<std::string>{"reload", "scroll to 6"}));
}

TEST_F(GamePageFixture, TappingTheSelectedGameRegistersNothing) {
    open();
    const auto before = ops.hookRegistrations.size();
    // The number of registrations is compared, since registering the same keys again would leave
    // the last registration looking unchanged.
    page->tapGame(page->selectedGame());
    EXPECT_EQ(ops.hookRegistrations.size(), before);
    page->tapGame(1);
    EXPECT_EQ(ops.storedGameId, 2);
}

TEST_F(GamePageFixture, DelayedStepsDieWithThePageAndElevationIsAskedOncePerVisit) {
    // open() would advance the clock and run the entry steps; here the page must be closed while
    // they are still waiting.
    page = std::make_unique<GamePageState>(language, clock, &ops);
    page->create();
    page->closePage();
    clock.advance(10ms);
    EXPECT_TRUE(ops.calls.empty());  // no game mode after the tab was left

    page->showPage();
    clock.advance(10ms);
    EXPECT_EQ(ops.elevationQueries, 1);
    // Refreshing the page uses the answer obtained on entry and does not ask again.
    for (int i = 0; i < 5; ++i) page->refreshIfMounted();
    EXPECT_EQ(ops.elevationQueries, 1);
}

TEST_F(GamePageFixture, FirstVisitTipOpensOnceAndNeverWhenElevated) {
    ops.initTip = true;
    open();
    page->scheduleFirstGameTip();
    clock.advance(5ms);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "tip"), 1);
    EXPECT_FALSE(ops.initTip);
    // Opening the tip cleared the stored flag, so a second request opens nothing.
    page->scheduleFirstGameTip();
    clock.advance(5ms);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "tip"), 1);

    ops.initTip = true;
    ops.elevated = true;
    shown.clear();
    // Makes a new page with the flag set again. Being elevated is then the only thing that keeps
    // the tip away.
    open();
    page->scheduleFirstGameTip();
    clock.advance(5ms);
    EXPECT_TRUE(shown.empty());
}

TEST_F(GamePageFixture, RestartWithOtherRightsReportsThatItIsUnavailable) {
    open();
    page->tapRootTipRestart();
    EXPECT_EQ(shown.back(), "message elevatedRestartUnavailable");
}

// With no controller the entry steps leave the operations alone and the game list stays empty. The
// reload flag remains set because the device was never filled. Speed is still saved, as that needs
// only the preferences.
TEST_F(GamePageFixture, WithoutTheControllerThePageOnlyKeepsItsPreferences) {
    ops.controller = false;
    open();
    EXPECT_TRUE(ops.calls.empty());
    EXPECT_TRUE(page->games().empty());
    EXPECT_TRUE(page->showsAddCard());
    EXPECT_TRUE(ops.settings.reloadFromConfig);
    page->onGameSpeedSelected(0.1);
    EXPECT_EQ(ops.storedSpeed, 0.1);
}

}  // namespace
}  // namespace luxa::pages
