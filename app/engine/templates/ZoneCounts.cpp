/*
 * Limits each side's stored zone count to what the effects can lay out.
 */
#include "engine/templates/ZoneCounts.h"

#include <algorithm>

namespace luxa::engine {

ZoneCounts ZoneCountReader::counts(const std::string& identity) const {
    if (!source_) return {};
    const ZoneCounts raw = source_->zoneCounts(identity);
    // Sides are capped separately: 15 top zones give 12, -3 gives 0, and spare room never passes
    // to another side.
    auto cap = [](int count, int limit) { return std::clamp(count, 0, limit); };
    return ZoneCounts{cap(raw.rightBottom, kEffectZoneCaps.rightBottom), cap(raw.right, kEffectZoneCaps.right),
                      cap(raw.top, kEffectZoneCaps.top), cap(raw.left, kEffectZoneCaps.left),
                      cap(raw.leftBottom, kEffectZoneCaps.leftBottom)};
}

}  // namespace luxa::engine
