#pragma once
// The game list of game mode and the registration of a game's key sets with the
// key hook, over the GameController of the main thread (which keeps the list);
// the game page and the game key editor call these operations.
//
// Registering a game hands every key set of it to `inputwatch` (the sets of the
// previous game are forgotten first) and makes it the selected game of the
// current target: the linked group's mode attribute while linked, otherwise the
// current product's. A binding takes over the result id of an identical key set
// of a game already selected on a connected product (so a running key effect
// keeps its id), and result ids are then made unique within the game, so a press
// of one binding can never start another binding's effect.

#include <vector>

#include "engine/controllers/Sources.h"
#include "engine/workers/InputHookBinding.h"
#include "model/ConfigStores.h"
#include "model/ModeEntry.h"
#include "model/ProductManager.h"
#include "model/i18n/Translations.h"

namespace luxa::engine {

class GameKeyRegistration {
public:
    // All three must outlive this object (the main thread's singletons in the
    // program). The list lives in `game` (gameList, builtInGameCount).
    GameKeyRegistration(GameController& game, model::ProductManager& products, InputHookBinding& inputHook)
        : game_(game), products_(products), inputHook_(inputHook) {}

    // Registers the game's key sets and stores it as the target's selected game
    // (nothing is stored when there is no target; the keys are registered anyway).
    void registerGameKeys(model::GameModel game);
    // Registers the entry at `index` (truncated); false when `index` names none.
    bool activateGame(double index);
    // Reloads the list and returns the index of the first game with `id`, 0 when none.
    int gameIndexOfId(int id, const model::Translations& context,
                      model::ConfigStores& stores);
    // gameList := the built-in games (names translated where the locale's table
    // has them) followed by the user's games (untranslated); builtInGameCount :=
    // the number of built-in games.
    void loadGameList(const model::Translations& context,
                      model::ConfigStores& stores);

    const std::vector<model::GameModel>& gameList() const { return game_.gameList; }
    int builtInGameCount() const { return game_.builtInGameCount; }

private:
    GameController& game_;
    model::ProductManager& products_;
    InputHookBinding& inputHook_;
};

// The same key set: as many codes, and every code of `candidate` among those of
// `stored` (order does not matter).
bool sameKeySet(const std::vector<int>& candidate, const std::vector<int>& stored);
// For the first connected product (not the linked group) whose selected game
// has a binding with the same key set as one of `game`'s and a result >= 0: the
// first such binding of `game` takes that result, and the search ends. Returns
// the index of the binding that took a result, or -1.
int reuseKeyResults(model::GameModel& game, const model::ProductList& products);
// Gives every binding whose result >= 0 is already held by another binding a
// new random result unique in the game; the binding at `keep` (when >= 0)
// keeps its result, the others keep theirs in list order.
void makeKeyResultsUnique(model::GameModel& game, int keep = -1);

}  // namespace luxa::engine
