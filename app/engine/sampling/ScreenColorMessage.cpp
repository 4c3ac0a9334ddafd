/*
 * Flattens a list of colours into ints for a worker message and rebuilds it on the receiving side
 * in the same order.
 */
#include "engine/sampling/ScreenColorMessage.h"

namespace luxa::engine {

std::vector<int> encodeScreenColors(const std::vector<model::RgbColor>& colors) {
    std::vector<int> flat;
    flat.reserve(colors.size() * 3);
    for (const model::RgbColor& c : colors) flat.insert(flat.end(), {c.r, c.g, c.b});
    return flat;
}

std::optional<std::vector<model::RgbColor>> decodeScreenColors(const device::WorkerPayload& payload) {
    const auto* flat = std::get_if<std::vector<int>>(&payload);
    // An empty list passes and gives an empty colour list, not nullopt; four values give nullopt.
    if (flat == nullptr || flat->size() % 3 != 0) return std::nullopt;
    std::vector<model::RgbColor> colors;
    colors.reserve(flat->size() / 3);
    for (std::size_t i = 0; i + 2 < flat->size(); i += 3) colors.push_back({(*flat)[i], (*flat)[i + 1], (*flat)[i + 2]});
    return colors;
}

}  // namespace luxa::engine
