/*
 * Walks the bindings in order and pairs each with those after it, so the first fault met is the
 * one returned.
 */
#include "pages/games/GameKeyValidation.h"

#include <set>

namespace luxa::pages {

bool sameKeySet(const std::vector<int>& a, const std::vector<int>& b) {
    return std::set<int>(a.begin(), a.end()) == std::set<int>(b.begin(), b.end());
}

std::optional<std::string> validateGameModeEntry(const model::GameModel& game) {
    const auto& bindings = game.gameKeyModelList;
    if (bindings.empty()) return "game_model_error_list_empty";
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        // For [65], [65], [] the shared set is returned, since the first binding meets the second
        // before the third is looked at.
        if (bindings[i].keys.empty()) return "game_model_error_key_empty";
        for (std::size_t j = i + 1; j < bindings.size(); ++j) {
            if (sameKeySet(bindings[i].keys, bindings[j].keys)) return "game_model_error_key_same";
        }
    }
    return std::nullopt;
}

}  // namespace luxa::pages
