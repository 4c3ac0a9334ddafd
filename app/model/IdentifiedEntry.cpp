#include "model/IdentifiedEntry.h"

#include <stdexcept>

#include "model/Random.h"

namespace luxa::model {

int drawEntryId(const std::function<bool(int)>& isTaken) {
    constexpr int kDraws = 64;
    for (int attempt = 0; attempt < kDraws; ++attempt) {
        const int id = randomBelow(kEntryIdBound);
        if (id != 0 && !isTaken(id)) return id;
    }
    // Only reachable with an absurdly full list: take the first free id.
    for (int id = 1; id < kEntryIdBound; ++id) {
        if (!isTaken(id)) return id;
    }
    throw std::runtime_error("no free record id left");
}

}  // namespace luxa::model
