// The game pages' operations over the real engine, stores and key hook binding,
// with the recording key library: what a game page does reaches the hook, the
// device's game settings and gameKeyConfig.json.

#include <gtest/gtest.h>

#include <fstream>

#include "EngineFakes.h"
#include "FakeOutsideLibraries.h"
#include "engine/workers/InputHookBinding.h"
#include "model/ConfigStores.h"
#include "model/PreferencesService.h"
#include "model/store/JsonFileStore.h"
#include "pages/games/GameKeyDiyPageState.h"
#include "pages/games/GamePageState.h"
#include "pages/games/ProgramGameModeOps.h"
#include "shell/elevation/ElevationBinding.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;

// Builds a game from pairs of key codes and one result code. game(1, "Built-in", {{{81}, 11}})
// holds a single binding, key 81 giving 11; {17, 65} in the key place makes one binding of two
// keys pressed together.
model::GameModel game(int id, const std::string& name, std::vector<std::pair<std::vector<int>, int>> bindings) {
    model::GameModel g;
    g.id = id;
    g.name = name;
    for (auto& [keys, result] : bindings) {
        model::GameKeyModel b;
        b.keys = keys;
        b.result = result;
        b.effect.colorRgbs = {{255, 0, 0}};
        g.gameKeyModelList.push_back(b);
    }
    return g;
}

class GameOpsEngineTest : public engine::test::EngineFixture {
protected:
    // The built-in game file is written here, before makeOps() is called, so the first load of the
    // games already finds game 1. The stores and products come from the engine fixture, which
    // makes them before this body runs.
    GameOpsEngineTest() {
        model::Json map = model::Json::object();
        map["game"] = model::serializeGameModels(std::vector<model::GameModel>{game(1, "Built-in", {{{81}, 11}})});
        model::writeJsonFile(dir / "assets" / "gameKeyConfig.json", map);
        bar = addProduct("/dev/ttyUSB0", "GAME");
        select(bar);
        context.services.stores = &stores;
        context.services.products = &products;
        context.services.preferences = &stores.preferences();
    }

    // The third engine part stays empty: these operations have no elevation library, which the
    // last test relies on.
    std::unique_ptr<ProgramGameModeOps> makeOps() {
        return std::make_unique<ProgramGameModeOps>(context, GameEngineParts{&registry(), &input, {}});
    }
    // Keeps "clear" and whatever starts with "add "; rfind from position 0 is a prefix test. Other
    // calls in the log are dropped, so expected lists name registrations alone.
    std::vector<std::string> hookCalls() const {
        std::vector<std::string> out;
        for (const auto& call : log->calls) {
            if (call == "clear" || call.rfind("add ", 0) == 0) out.push_back(call);
        }
        return out;
    }

    std::shared_ptr<model::ProductModel> bar;
    shell::LanguageState language{1};
    shell::PageContext context{language, clock, {}};
    std::shared_ptr<engine::test::CallLog> log = std::make_shared<engine::test::CallLog>();
    std::shared_ptr<engine::test::InputScript> script = std::make_shared<engine::test::InputScript>();
    // Declared after the log and the script, so it is destroyed before them.
    engine::InputHookBinding input{[this] { return std::make_unique<engine::test::FakeInputLibrary>(log, script); }};
};

TEST_F(GameOpsEngineTest, SavedGameIsRegisteredAndDeletingTheActiveGameSilencesItsKeys) {
    auto ops = makeOps();
    GamePageState page(language, clock, ops.get());
    page.create();
    // Entering the page is a delayed step. Without this advance the game list would still be
    // empty.
    clock.advance(10ms);
    ASSERT_EQ(page.games().size(), 1u);
    EXPECT_EQ(hookCalls(), (std::vector<std::string>{"clear", "add 81 -> 11"}));
    EXPECT_DOUBLE_EQ(bar->modeAttribute.gameSettings.smoothing, 0.65);

    // A new game made and saved on the game key page.
    GameKeyDiyPageState diy(language, clock, ops.get(), game(500, "Mine", {{{17, 65}, 51}}), false, 1);
    bool popped = false;
    diy.setViewHooks({{}, [&](bool saved) { popped = saved; }});
    diy.create();
    clock.advance(60ms);
    ASSERT_TRUE(diy.save());
    EXPECT_TRUE(popped);
    // The store writes its file later. The flush makes it complete before it is parsed below.
    stores.userGameKeyConfigStore().flush();
    // The new game's index is 1, the length of the list before the save, as the built-in game
    // holds index 0. This call reloads the list and makes the new game active.
    page.onGameEditorClosed(true, false, 1);
    EXPECT_EQ(page.selectedGame(), 1);
    EXPECT_EQ(hookCalls().back(), "add 17,65 -> 51");
    ASSERT_TRUE(bar->modeAttribute.gameSettings.gameModel.has_value());
    EXPECT_EQ(bar->modeAttribute.gameSettings.gameModel->id, 500);
    EXPECT_EQ(stores.preferences().getGameId(), 500);
    {
        std::ifstream file(dir / "user" / "gameKeyConfig.json");
        const auto json = model::Json::parse(file);
        ASSERT_EQ(json.at("game").size(), 1u);
        EXPECT_EQ(json.at("game").at(0).at("id"), 500);
        EXPECT_EQ(json.at("game").at(0).at("gameKeyModelList").at(0).at("keys"), model::Json::parse("[17,65]"));
    }

    // Emptied so that the exact comparison after the deletion sees no earlier registrations.
    log->calls.clear();
    page.deleteSelectedGame();
    // At the tap: the hook forgets the deleted game's keys and the device keeps no game.
    EXPECT_EQ(hookCalls(), (std::vector<std::string>{"clear"}));
    EXPECT_FALSE(bar->modeAttribute.gameSettings.gameModel.has_value());
    stores.userGameKeyConfigStore().flush();
    // Lets the delayed part of the deletion run. Index 1 is gone, so selection falls back to index
    // 0 and the hook gets key 81 again.
    clock.advance(80ms);
    EXPECT_EQ(page.selectedGame(), 0);
    EXPECT_EQ(hookCalls().back(), "add 81 -> 11");
    EXPECT_TRUE(stores.userGameKeyConfigStore().loadGameModes().empty());
}

// Covers the defaults: with no speed stored the operations answer 0.65, and a stored 0.1 comes
// back unchanged. With no elevation library, both the query and the restart answer false.
TEST_F(GameOpsEngineTest, MissingSpeedReadsAsNormalAndWithoutElevationLibraryNothingRestarts) {
    auto ops = makeOps();
    EXPECT_DOUBLE_EQ(ops->gameSyncSpeed(), 0.65);
    stores.preferences().saveGameSyncSpeed(0.1);
    EXPECT_DOUBLE_EQ(ops->gameSyncSpeed(), 0.1);
    EXPECT_FALSE(ops->isElevated());
    EXPECT_FALSE(ops->restartElevated());
}

}  // namespace
}  // namespace luxa::pages
