#pragma once
// The checks a game passes before it is stored: it has bindings, every binding
// has a key, and no two bindings share a key set.

#include <optional>
#include <string>
#include <vector>

#include "model/ModeEntry.h"

namespace luxa::pages {

// The same key set: the codes compared as sets, duplicates ignored, so the
// answer is the same in both directions ([65, 65] and [65, 66] never match).
bool sameKeySet(const std::vector<int>& a, const std::vector<int>& b);

// The translation key of the first fault, in binding order, or none:
// "game_model_error_list_empty", "game_model_error_key_empty",
// "game_model_error_key_same".
std::optional<std::string> validateGameModeEntry(const model::GameModel& game);

}  // namespace luxa::pages
