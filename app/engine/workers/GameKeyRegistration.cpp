/*
 * Turns a chosen game into key sets registered with the input hook. The work happens on a copy of
 * the game: one binding may first borrow a result id from a connected product, duplicate ids are
 * then replaced, and only after that is the copy stored at the target and handed to the hook, so
 * both hold the same ids. The list functions refill the controller's game list, and an index into
 * it is good only until the next load.
 */
#include "engine/workers/GameKeyRegistration.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "model/DebugPrint.h"
#include "model/MergedModeLists.h"
#include "model/Random.h"

namespace luxa::engine {
namespace {

// Result ids are drawn below this bound, as new bindings' are.
constexpr int kResultIdBound = 9999999;

void printBindings(const char* when, const model::GameModel& game) {
    std::string text = std::string(when) + " " + game.name + ":";
    for (const auto& binding : game.gameKeyModelList) {
        text += " " + std::to_string(binding.result) + "=[";
        for (std::size_t i = 0; i < binding.keys.size(); ++i) {
            if (i > 0) text += ",";
            text += std::to_string(binding.keys[i]);
        }
        text += "]";
    }
    model::debugPrint(text);
}

}  // namespace

bool sameKeySet(const std::vector<int>& candidate, const std::vector<int>& stored) {
    if (candidate.size() != stored.size()) return false;
    // With equal sizes and no code repeated, looking up in one direction is enough: {17, 65}
    // matches {65, 17}. Two empty lists match as well.
    return std::all_of(candidate.begin(), candidate.end(), [&](int code) {
        return std::find(stored.begin(), stored.end(), code) != stored.end();
    });
}

int reuseKeyResults(model::GameModel& game, const model::ProductList& products) {
    for (const auto& product : products) {
        // A null product, or one without a selected game, is passed over before the dereference
        // below.
        if (!product || !product->modeAttribute.gameSettings.gameModel) continue;
        const model::GameModel& stored = *product->modeAttribute.gameSettings.gameModel;
        for (std::size_t i = 0; i < game.gameKeyModelList.size(); ++i) {
            auto& binding = game.gameKeyModelList[i];
            for (const auto& old : stored.gameKeyModelList) {
                if (old.result >= 0 && sameKeySet(binding.keys, old.keys)) {
                    binding.result = old.result;
                    // The index goes back to the caller so that makeKeyResultsUnique can shield
                    // this binding from being renumbered.
                    return static_cast<int>(i);
                }
            }
        }
    }
    return -1;
}

void makeKeyResultsUnique(model::GameModel& game, int keep) {
    auto& bindings = game.gameKeyModelList;
    // `held` has the ids of the whole game, later bindings included, so a fresh id can't collide
    // with one not yet visited; `taken` has only those already claimed. With results 5, 5, 7 and
    // keep 1, `taken` starts as {5}, the first binding gets a new id, and the second and third
    // stay as they are.
    std::set<int> held;
    for (const auto& binding : bindings) {
        if (binding.result >= 0) held.insert(binding.result);
    }
    std::set<int> taken;
    if (keep >= 0 && static_cast<std::size_t>(keep) < bindings.size() && bindings[keep].result >= 0) {
        taken.insert(bindings[keep].result);
    }
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (static_cast<int>(i) == keep) continue;
        int& result = bindings[i].result;
        if (result < 0) continue;
        if (taken.insert(result).second) continue;
        int fresh = 0;
        // Zero is never drawn as a new id, although a binding that already has 0 may keep it.
        do {
            fresh = model::randomBelow(kResultIdBound);
        } while (fresh == 0 || held.contains(fresh));
        held.insert(fresh);
        taken.insert(fresh);
        result = fresh;
    }
}

void GameKeyRegistration::registerGameKeys(model::GameModel game) {
    printBindings("register keys, given", game);
    const int reused = reuseKeyResults(game, *products_.products);
    makeKeyResultsUnique(game, reused);
    if (model::ModeAttribute* target = products_.currentModeAttribute()) target->gameSettings.gameModel = game;
    // Clearing has to come before the loop, or it would wipe the sets just added.
    inputHook_.clearKeyCombinations();
    for (const auto& binding : game.gameKeyModelList) inputHook_.addKeyCombination(binding.keys, binding.result);
    printBindings("register keys, registered", game);
}

bool GameKeyRegistration::activateGame(double index) {
    const auto& list = game_.gameList;
    // The negated comparisons also turn away NaN, which fails both tests. In a list of three, 2.7
    // passes and selects entry 2, while 3.0 is refused.
    if (!(index >= 0) || !(index < static_cast<double>(list.size()))) return false;
    registerGameKeys(list[static_cast<std::size_t>(std::trunc(index))]);
    return true;
}

int GameKeyRegistration::gameIndexOfId(int id, const model::Translations& context, model::ConfigStores& stores) {
    // Loading first makes the returned index fit the list that activateGame will read. When that
    // list is empty the 0 returned here names no entry, and activateGame refuses it.
    loadGameList(context, stores);
    const auto& list = game_.gameList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id) return static_cast<int>(i);
    }
    return 0;
}

void GameKeyRegistration::loadGameList(const model::Translations& context, model::ConfigStores& stores) {
    model::MergedModeList<model::GameModel> merged;
    // Emptied before loading, so a load that throws leaves no stale games and a matching count of
    // zero.
    game_.gameList.clear();
    game_.builtInGameCount = 0;
    const model::TranslateFn translateName = [&](const std::string& name) { return model::translate(context, name); };
    game_.gameList = model::loadMergedModes(merged, translateName, stores.defaultGameKeyConfigStore(),
                                            stores.userGameKeyConfigStore());
    game_.builtInGameCount = merged.builtInCount;
}

}  // namespace luxa::engine
