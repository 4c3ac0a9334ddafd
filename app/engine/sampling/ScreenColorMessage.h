#pragma once
// The screen worker's colour list as it crosses to the main thread.
//
// A worker message carries plain values, so a list of colours travels as a flat
// list of ints, r, g, b per colour, in area order. Only the screen worker sends to
// the "SynController" listener, so a list of ints from it is always such a list.

#include <optional>
#include <vector>

#include "device/WorkerMessage.h"
#include "model/RgbColor.h"

namespace luxa::engine {

std::vector<int> encodeScreenColors(const std::vector<model::RgbColor>& colors);

// The colours of a screen message; none for any other payload (a list whose
// length is not a multiple of three included).
std::optional<std::vector<model::RgbColor>> decodeScreenColors(const device::WorkerPayload& payload);

}  // namespace luxa::engine
