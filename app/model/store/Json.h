#pragma once
// The JSON type of every configuration file: keys keep their order, integers and
// reals stay apart, reals are written with a decimal point (50.0).

#include <nlohmann/json.hpp>

namespace luxa::model {

using Json = nlohmann::ordered_json;

}  // namespace luxa::model
