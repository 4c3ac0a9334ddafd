// Registration of a game's key sets with the key hook, the reuse of result ids,
// and the merged game list.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "EngineFakes.h"
#include "FakeOutsideLibraries.h"
#include "engine/workers/GameKeyRegistration.h"
#include "model/store/JsonFileStore.h"

namespace luxa::engine {
namespace {

using model::GameKeyModel;
using model::GameModel;

// Key codes as the hook receives them. They appear as decimals in the log, so a binding on kQ
// reads "add 81".
constexpr int kCtrl = 17;
constexpr int kA = 65;
constexpr int kQ = 81;
constexpr int kW = 87;

// Builds a game whose bindings keep the order given, so the lists from resultsOf can be compared
// position by position.
GameModel game(int id, std::string name, std::vector<std::pair<std::vector<int>, int>> bindings) {
    GameModel g;
    g.id = id;
    g.name = std::move(name);
    for (auto& [keys, result] : bindings) {
        GameKeyModel b;
        b.keys = keys;
        b.result = result;
        g.gameKeyModelList.push_back(b);
    }
    return g;
}

std::vector<int> resultsOf(const GameModel& g) {
    std::vector<int> out;
    for (const auto& b : g.gameKeyModelList) out.push_back(b.result);
    return out;
}

class GameKeyRegistrationTest : public test::EngineFixture {
protected:
    GameController& controller() { return registry().gameController(); }

    // Built on the first call and kept, so all calls in one test work on the same registration and
    // the same game list.
    GameKeyRegistration& games() {
        if (!games_) games_ = std::make_unique<GameKeyRegistration>(controller(), products, input);
        return *games_;
    }

    // The file holds an object with the list under "game", not a bare array.
    void writeGames(const std::filesystem::path& file, const std::vector<GameModel>& list) {
        model::Json map = model::Json::object();
        map["game"] = model::serializeGameModels(list);
        model::writeJsonFile(file, map);
    }

    std::shared_ptr<test::CallLog> log = std::make_shared<test::CallLog>();
    std::shared_ptr<test::InputScript> script = std::make_shared<test::InputScript>();
    // The opener reads log and script through this when it runs. games_ is declared after this
    // binding and is therefore destroyed before it.
    InputHookBinding input{[this] { return std::make_unique<test::FakeInputLibrary>(log, script); }};

private:
    std::unique_ptr<GameKeyRegistration> games_;
};

// The repeated key is tried on both sides because a check that each key of one list occurs in the
// other would accept {A} against {A, A}.
TEST(SameKeySet, OrderDoesNotMatterButCountDoes) {
    EXPECT_TRUE(sameKeySet({kCtrl, kA}, {kA, kCtrl}));
    EXPECT_TRUE(sameKeySet({kA}, {kA}));
    EXPECT_FALSE(sameKeySet({kA}, {kA, kA}));
    EXPECT_FALSE(sameKeySet({kA, kA}, {kA}));
    EXPECT_FALSE(sameKeySet({kA, kW}, {kA, kQ}));
    EXPECT_TRUE(sameKeySet({}, {}));
}

// Q matches A's first binding and takes its 5 instead of 11. That ends the search, so W keeps 12
// although A also stores a 6 for it. The hook is given the results after this exchange, 81 -> 5
// and 87 -> 12, the same values that are stored in B.
TEST_F(GameKeyRegistrationTest, TheFirstMatchingBindingTakesTheStoredResultAndAllAreRegistered) {
    auto a = addProduct("A", "GAME");
    a->modeAttribute.gameSettings.gameModel = game(1, "old", {{{kQ}, 5}, {{kW}, 6}});
    auto b = addProduct("B", "GAME");
    select(b);

    games().registerGameKeys(game(2, "new", {{{kQ}, 11}, {{kW}, 12}}));

    ASSERT_TRUE(b->modeAttribute.gameSettings.gameModel);
    EXPECT_EQ(resultsOf(*b->modeAttribute.gameSettings.gameModel), (std::vector<int>{5, 12}));
    EXPECT_EQ(resultsOf(*a->modeAttribute.gameSettings.gameModel), (std::vector<int>{5, 6})) << "A keeps its game";
    EXPECT_EQ(log->joined(), "clear | malloc 1 | add 81 -> 5 | free | malloc 1 | add 87 -> 12 | free");
    EXPECT_TRUE(script->liveBuffers.empty());
}

// Q matches in A, but the stored -1 is passed over and Q keeps 11. In B the same two keys stand in
// the other order and still match, which gives 7.
TEST_F(GameKeyRegistrationTest, ReuseLooksAtProductsInOrderAndNeverTakesANegativeResult) {
    auto a = addProduct("A", "GAME");
    a->modeAttribute.gameSettings.gameModel = game(1, "a", {{{kQ}, -1}});
    auto b = addProduct("B", "GAME");
    b->modeAttribute.gameSettings.gameModel = game(1, "b", {{{kA, kCtrl}, 7}});
    auto c = addProduct("C", "GAME");
    c->modeAttribute.gameSettings.gameModel = game(1, "c", {{{kW}, 8}});
    select(c);

    games().registerGameKeys(game(2, "new", {{{kQ}, 11}, {{kCtrl, kA}, 12}, {{kW}, 13}}));
    // A has no usable result, B's pair succeeds and ends the search: C is not looked at.
    EXPECT_EQ(resultsOf(*c->modeAttribute.gameSettings.gameModel), (std::vector<int>{11, 7, 13}));
}

// Q takes the stored 5, so W, which came with 5 of its own, has to get another number although it
// stands first in the list. A keeps 9 as its first holder and Ctrl+A gets a new one. The test does
// not fix the new numbers, only that all four differ and lie between 1 and 9999998.
TEST_F(GameKeyRegistrationTest, ResultsAreUniqueSoNoBindingFiresAnothersEffect) {
    auto a = addProduct("A", "GAME");
    a->modeAttribute.gameSettings.gameModel = game(1, "old", {{{kQ}, 5}});
    select(a);

    // The reused 5 would also be W's own result, and A and Ctrl+A share 9.
    games().registerGameKeys(game(2, "new", {{{kW}, 5}, {{kQ}, 11}, {{kA}, 9}, {{kCtrl, kA}, 9}}));
    const auto results = resultsOf(*a->modeAttribute.gameSettings.gameModel);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[1], 5) << "the reused result stays";
    EXPECT_EQ(results[2], 9) << "the first holder keeps its result";
    EXPECT_EQ(std::set<int>(results.begin(), results.end()).size(), 4u);
    for (int r : results) EXPECT_TRUE(r > 0 && r < 9999999) << r;
}

// While linked, the game is stored in the group and the selected product stays without one. With
// an unknown id and no link there is nowhere to store a game, yet the old key sets must still be
// cleared from the hook.
TEST_F(GameKeyRegistrationTest, LinkedRegistersForTheGroupAndWithoutTargetOnlyTheKeys) {
    auto a = addProduct("A", "GAME");
    select(a);
    auto& group = link();
    games().registerGameKeys(game(3, "linked", {{{kA}, 4}}));
    EXPECT_TRUE(group.modeAttribute.gameSettings.gameModel);
    EXPECT_FALSE(a->modeAttribute.gameSettings.gameModel);

    selection.isLinkage = false;
    selection.selectedId = "nobody";
    // Emptied so that the comparison sees the second registration only.
    log->calls.clear();
    games().registerGameKeys(game(4, "empty", {}));
    EXPECT_EQ(log->joined(), "clear") << "a game without bindings clears every key set";
}

// Built-in games come first and the user's follow, so indexes 0 to 2 are built in and 3 to 4 are
// the user's. Both files contain a game named "gameMode", which shows that translation depends on
// where a game comes from and not on its name alone.
TEST_F(GameKeyRegistrationTest, GameListActivationAndLookUp) {
    writeGames(dir / "assets" / "gameKeyConfig.json",
               {game(10, "gameMode", {{{kA}, 1}}), game(11, "Built two", {{{kQ}, 2}}), game(12, "Built three", {})});
    writeGames(dir / "user" / "gameKeyConfig.json", {game(20, "Mine", {{{kW}, 3}}), game(21, "gameMode", {})});
    // The user folder is the first argument and the assets folder the second; swapped, the two
    // lists would change places.
    model::ConfigStores fresh(model::ConfigFolders{dir / "user", dir / "assets"});
    const model::Translations english(model::Locale{"en", std::nullopt, std::nullopt});

    games().loadGameList(english, fresh);
    const auto& list = games().gameList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(games().builtInGameCount(), 3);
    EXPECT_EQ(list[0].name, "Game") << "a built-in name with a translation is translated";
    EXPECT_EQ(list[1].name, "Built two");
    EXPECT_EQ(list[3].id, 20);
    EXPECT_EQ(list[4].name, "gameMode") << "user games are never translated";
    // Compares addresses, so an equal copy would fail: both sides must refer to the same vector.
    EXPECT_EQ(&list, &controller().gameList) << "the list is the GameController's";

    auto a = addProduct("A", "GAME");
    select(a);
    EXPECT_FALSE(games().activateGame(-1));
    // The list has five games, so 5 is the first index past its end. Refused indexes, NaN
    // included, leave the product without a game.
    EXPECT_FALSE(games().activateGame(5));
    EXPECT_FALSE(games().activateGame(std::nan("")));
    EXPECT_FALSE(a->modeAttribute.gameSettings.gameModel);
    // The fraction is cut off and not rounded: 3.9 selects index 3, the game with id 20, where
    // rounding would give id 21.
    EXPECT_TRUE(games().activateGame(3.9));
    EXPECT_EQ(a->modeAttribute.gameSettings.gameModel->id, 20);

    EXPECT_EQ(games().gameIndexOfId(21, english, fresh), 4);
    // An unknown id falls back to the first game, so a result of 0 does not prove that the id was
    // found.
    EXPECT_EQ(games().gameIndexOfId(999, english, fresh), 0);
}

}  // namespace
}  // namespace luxa::engine
