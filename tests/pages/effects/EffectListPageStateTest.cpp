/*
 * Drives the list page that shows built-in entries followed by the user's own, for both kinds of
 * effect. A selection is an index into that joined list, and it is applied to the lights on
 * set-up, on a tap, after the editor closes and after a delete. Delayed work runs on a fake clock,
 * and the editor is played by the tests: they change the user's list themselves and then call
 * onEditorClosed(). The last two tests cover where music and scene differ.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FakeEffectModeOps.h"
#include "FakeScheduler.h"
#include "pages/effects/EffectListPageState.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using test::fakeEntry;
using test::FakeEffectModeOps;

// What the page handed to the hook that opens the editor, copied so that it can be checked after
// the entry has changed.
struct Opened {
    std::string name;
    int id;
    bool isEdit;
    int index;
};

class ListFixture : public ::testing::TestWithParam<EffectKind> {
protected:
    const EffectTwin& twin() const { return twinOf(GetParam()); }
    bool isMusic() const { return GetParam() == EffectKind::music; }

    // `builtIn` built-in entries "B0".., `own` user entries "U0".. (ids 100..).
    void fill(int builtIn, int own) {
        // The list joins both groups, so after fill(2, 3) index 3 is U1 with id 101: two built-in
        // entries, then U0 and U1.
        ops.builtIn.clear();
        ops.user.clear();
        for (int i = 0; i < builtIn; ++i) ops.builtIn.push_back(fakeEntry(i + 1, "B" + std::to_string(i)));
        for (int i = 0; i < own; ++i) ops.user.push_back(fakeEntry(100 + i, "U" + std::to_string(i)));
    }

    void open() {
        page = std::make_unique<EffectListPageState>(twin(), language, clock, &ops);
        // The hooks in order: open the editor, animate the removal of a card, reload the list,
        // replay.
        page->setViewHooks({[this](const model::ModeEntry& e, bool isEdit, int index) {
                                opened.push_back({e.name, e.id, isEdit, index});
                            },
                            [this](int index) { removed.push_back(index); }, [this] { ++reloads; },
                            [this] { ++replays; }});
        page->create();
        clock.advance(150ms);  // set-up and the first re-apply
    }

    // Shows the page again after a close (a tab switch away and back).
    void reshow() {
        // The selection is applied again with a delay after showPage(), so the clock has to move
        // on before a test looks at the result.
        page->closePage();
        page->showPage();
        clock.advance(150ms);
    }

    luxa::test::FakeScheduler clock;
    shell::LanguageState language{1};
    FakeEffectModeOps ops;
    std::unique_ptr<EffectListPageState> page;
    std::vector<Opened> opened;
    std::vector<int> removed;
    int reloads = 0;
    int replays = 0;
};

INSTANTIATE_TEST_SUITE_P(Twins, ListFixture, ::testing::Values(EffectKind::music, EffectKind::scene),
                         [](const auto& info) { return info.param == EffectKind::music ? "Music" : "Scene"; });

TEST_P(ListFixture, SetUpSelectsTheSavedIndexAndAppliesIt) {
    fill(3, 1);
    // An index into the joined list, not an id: 2 is the third built-in entry, B2, whose id is 3.
    ops.saved = 2;
    open();
    EXPECT_EQ(page->selectedIndex(), 2);
    EXPECT_EQ(ops.appliedNames(), (std::vector<std::string>{"B2"}));
    EXPECT_FALSE(page->initialising());
    EXPECT_EQ(replays, 1);
}

TEST_P(ListFixture, TheAddCardShowsBelowTheLimitCountingTheBuiltInEntries) {
    const int limit = twin().limit;
    // Four built-in entries and limit - 5 own ones make limit - 1 entries; the add card fills the
    // last place, so cardCount() equals the limit.
    fill(4, limit - 5);  // one below the limit
    open();
    EXPECT_TRUE(page->showsAddCard());
    EXPECT_EQ(page->cardCount(), limit);

    page->addEntry();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, isMusic() ? "Music" : "Dynamic Theme");
    EXPECT_FALSE(opened[0].isEdit);
    // The index passed for a new entry is the one it will have once it is appended.
    EXPECT_EQ(opened[0].index, limit - 1);

    // The editor saved it: the last card, selected and running; the add card goes.
    ops.user.push_back(fakeEntry(opened[0].id, opened[0].name));
    ops.savedIndexes.clear();
    // The arguments are whether the editor saved, whether it was an edit, and the index. The new
    // entry takes the place of the add card, so the count of cards stays the same.
    page->onEditorClosed(true, false, opened[0].index);
    EXPECT_FALSE(page->showsAddCard());
    EXPECT_EQ(page->cardCount(), limit);
    EXPECT_EQ(page->selectedIndex(), limit - 1);
    EXPECT_EQ(ops.appliedNames().back(), opened[0].name);
    // Music keeps the new selection in config.json; scene only applies it.
    EXPECT_EQ(ops.savedIndexes, isMusic() ? std::vector<int>{limit - 1} : std::vector<int>{});

    page->addEntry();  // at the limit: nothing opens
    EXPECT_EQ(opened.size(), 1u);
}

TEST_P(ListFixture, ASavedAddBelowTheLimitSelectsTheNewLastEntry) {
    fill(2, 1);
    open();
    page->addEntry();
    // Plays the part of the editor, which has written the entry before it reports back. The page
    // must read the list again to find it.
    ops.user.push_back(fakeEntry(opened[0].id, "Mine"));
    page->onEditorClosed(true, false, opened[0].index);
    // Two built-in entries and one own entry fill indexes 0 to 2, so the new one is at 3.
    EXPECT_EQ(page->selectedIndex(), 3);
    EXPECT_TRUE(page->showsAddCard());
    EXPECT_EQ(reloads, 1);
}

TEST_P(ListFixture, EditAndDeleteAreOfferedForTheUsersEntriesOnly) {
    fill(2, 2);
    open();
    for (int index : {0, 1, 2, 3}) {
        page->tapCard(index);
        EXPECT_EQ(page->showsEditAndDelete(), index >= 2) << index;
    }
    // A built-in entry is selected, and the call itself refuses, not just the hidden button.
    page->tapCard(1);
    page->editSelected();
    EXPECT_TRUE(opened.empty());
    page->tapCard(3);
    page->editSelected();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "U1");
    EXPECT_TRUE(opened[0].isEdit);
    EXPECT_EQ(opened[0].index, 3);
}

TEST_P(ListFixture, ATapRunsTheEntryAndATapOnTheSelectedCardChangesNothing) {
    fill(3, 0);
    open();
    // Set-up can save an index of its own, so the record is cleared to leave just what the taps
    // write.
    ops.savedIndexes.clear();
    const auto applied = ops.applied.size();
    page->tapCard(1);
    EXPECT_EQ(page->selectedIndex(), 1);
    EXPECT_EQ(ops.saved, 1);
    EXPECT_EQ(ops.applied.size(), applied + 1);
    page->tapCard(1);
    EXPECT_EQ(ops.applied.size(), applied + 1);
    // One save for two taps: the second found its card selected already and returned without
    // saving or applying.
    EXPECT_EQ(ops.savedIndexes, (std::vector<int>{1}));
}

TEST_P(ListFixture, LeavingANewEntrysEditorByBackKeepsTheListAndTakesTheLightsBack) {
    fill(2, 1);
    ops.saved = 2;
    open();
    page->addEntry();
    ops.log.clear();
    ops.applied.clear();
    // Left without saving: no reload and no new selection. The entry still has to be applied, as
    // the lights may show the editor's preview.
    page->onEditorClosed(false, false, opened[0].index);
    EXPECT_EQ(page->selectedIndex(), 2);
    EXPECT_EQ(page->entries().size(), 3u);
    EXPECT_EQ(reloads, 0);
    // The abandoned preview is replaced by the selected entry.
    EXPECT_EQ(ops.appliedNames(), (std::vector<std::string>{"U0"}));
}

TEST_P(ListFixture, LeavingAnEditByBackReappliesTheEntryAsStored) {
    fill(1, 2);
    ops.saved = 2;
    open();
    page->editSelected();
    ops.applied.clear();
    page->onEditorClosed(false, true, 2);
    EXPECT_EQ(page->selectedIndex(), 2);
    EXPECT_EQ(ops.appliedNames(), (std::vector<std::string>{"U1"}));

    // Changes the stored entry behind the page, so the last check passes only if the page reads
    // the list again before it applies the entry.
    ops.user[1].name = "Renamed";  // saved by the editor
    page->onEditorClosed(true, true, 2);
    EXPECT_EQ(ops.appliedNames().back(), "Renamed");
}

TEST_P(ListFixture, DeleteTakesTheIdAtTheTapAndBlocksUntilDone) {
    fill(2, 3);
    ops.saved = 3;  // U1
    open();
    page->deleteSelected();
    // The operation gets the id right at the tap, while the hook gets the card's index for the
    // animation. The page's own list shrinks later, when the clock reaches the end of the
    // animation.
    EXPECT_EQ(ops.deleted, (std::vector<int>{101}));
    EXPECT_EQ(removed, (std::vector<int>{3}));
    // During the animation: a second tap does nothing; another card is picked.
    page->deleteSelected();
    // Neither the rebuild nor the new selection may lift the block or change which entry is being
    // deleted.
    page->rebuildModeCards();  // a rebuild of the page during the animation
    page->tapCard(4);  // U2
    EXPECT_EQ(ops.deleted, (std::vector<int>{101}));
    ops.applied.clear();
    ops.savedIndexes.clear();
    clock.advance(80ms);
    // U2 moved to index 3 with the delete; the selection moves with it.
    ASSERT_EQ(page->entries().size(), 4u);
    // The tapped index 4 becomes 3 because the deleted card lay before it. Keeping 4 would point
    // past the end of the four entries left.
    EXPECT_EQ(page->selectedIndex(), 3);
    EXPECT_EQ(page->entries()[3].name, "U2");
    EXPECT_EQ(ops.savedIndexes, (std::vector<int>{3}));
    EXPECT_EQ(ops.appliedNames(), (std::vector<std::string>{"U2"}));
    EXPECT_EQ(reloads, 1);

    page->deleteSelected();  // open again once done
    // The second id is 102, that of U2, so the selection and the delete agree after the shift.
    EXPECT_EQ(ops.deleted, (std::vector<int>{101, 102}));
}

TEST_P(ListFixture, DeletingTheFirstUserEntryRunsTheLastBuiltInOne) {
    fill(2, 2);
    ops.saved = 2;
    open();
    ops.applied.clear();
    ops.savedIndexes.clear();
    page->deleteSelected();
    clock.advance(80ms);
    // The selection moves to the entry before the deleted one, from 2 to 1, and not to U1, which
    // slid into index 2.
    EXPECT_EQ(page->selectedIndex(), 1);
    EXPECT_EQ(ops.savedIndexes, (std::vector<int>{1}));
    EXPECT_EQ(ops.appliedNames(), (std::vector<std::string>{"B1"}));
    EXPECT_FALSE(page->showsEditAndDelete());
}

TEST_P(ListFixture, DeletingTheOnlyEntryLeavesNothingSelected) {
    fill(0, 1);
    open();
    ops.applied.clear();
    ops.savedIndexes.clear();
    page->deleteSelected();
    clock.advance(80ms);
    // -1 stands for no selection. It is neither applied nor saved, so no invalid index ends up in
    // the settings.
    EXPECT_EQ(page->selectedIndex(), -1);
    EXPECT_TRUE(ops.applied.empty());
    EXPECT_TRUE(ops.savedIndexes.empty());
}

TEST_P(ListFixture, ADeleteCutOffByACloseEndsWhenThePageShowsAgain) {
    fill(1, 2);
    ops.saved = 2;
    open();
    page->deleteSelected();
    // Closes the page before the animation is over. The time that passes while it is closed does
    // not matter; showPage() has to finish the delete.
    page->closePage();
    clock.advance(200ms);
    page->showPage();
    // U1 at index 2 was deleted, so the selection falls back to U0 at index 1, with B0 and U0
    // left.
    EXPECT_EQ(page->selectedIndex(), 1);
    EXPECT_EQ(page->entries().size(), 2u);
    page->deleteSelected();
    // A second delete gets through, which shows that the block from the interrupted one was
    // lifted.
    EXPECT_EQ(ops.deleted.size(), 2u);
}

TEST_P(ListFixture, TheSelectionIsAppliedAgainAtEveryShowAfterAClose) {
    fill(2, 0);
    ops.saved = 1;
    open();
    EXPECT_EQ(ops.applied.size(), 1u);
    page->showPage();  // shown already: nothing
    clock.advance(150ms);
    EXPECT_EQ(ops.applied.size(), 1u);
    // Here the page was closed in between, so showing it applies the selection again, as something
    // else may have used the lights meanwhile.
    reshow();
    EXPECT_EQ(ops.applied.size(), 2u);
    reshow();
    EXPECT_EQ(ops.applied.size(), 3u);
    // One replay from open() and one from each of the two reshows; the repeated showPage() added
    // none.
    EXPECT_EQ(replays, 3);
}

TEST(EffectListRules, MusicEntersItsModeAfterTheReapplyAndSceneAtOnce) {
    for (const EffectTwin* twin : {&musicTwin(), &sceneTwin()}) {
        luxa::test::FakeScheduler clock;
        shell::LanguageState language{1};
        FakeEffectModeOps ops;
        ops.builtIn = {fakeEntry(1, "B0")};
        EffectListPageState page(*twin, language, clock, &ops);
        // No view hooks are set in this test, so the page has to run without them. The log is
        // checked before the clock moves, to tell immediate calls from delayed ones.
        page.create();
        const bool music = twin->kind == EffectKind::music;
        EXPECT_EQ(ops.log, music ? std::vector<std::string>{} : std::vector<std::string>{"enter"});
        clock.advance(100ms);
        // The order is part of the rule: music sets its mode key, applies the entry and then
        // enters, while scene has entered before its first apply.
        EXPECT_EQ(ops.log, music ? (std::vector<std::string>{"modeKey", "apply B0", "enter"})
                                 : (std::vector<std::string>{"enter", "apply B0"}));
        // Music also saves the selected index during set-up; scene writes nothing.
        EXPECT_EQ(ops.savedIndexes, music ? std::vector<int>{0} : std::vector<int>{});
    }
}

TEST(EffectListRules, WithoutAControllerMusicShowsNoCardsAndSceneOnlyItsAddCard) {
    for (const EffectTwin* twin : {&musicTwin(), &sceneTwin()}) {
        luxa::test::FakeScheduler clock;
        shell::LanguageState language{1};
        FakeEffectModeOps ops;
        // The entries and the saved index are there all the same, so the empty page below follows
        // from the missing controller and not from missing data.
        ops.controller = false;
        ops.builtIn = {fakeEntry(1, "B0")};
        ops.user = {fakeEntry(100, "U0")};
        ops.saved = 1;
        EffectListPageState page(*twin, language, clock, &ops);
        page.create();
        clock.advance(150ms);
        EXPECT_TRUE(page.entries().empty());
        EXPECT_EQ(page.cardCount(), twin->kind == EffectKind::music ? 0 : 1);
        EXPECT_FALSE(page.showsEditAndDelete());
        // Index 1 would be U0, an entry the user may delete, yet with nothing shown the call must
        // not reach the stored list.
        page.deleteSelected();
        EXPECT_TRUE(ops.deleted.empty());
        EXPECT_TRUE(ops.applied.empty());
    }
}

}  // namespace
}  // namespace luxa::pages
