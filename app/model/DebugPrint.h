#pragma once
// Plain diagnostics without levels, written to stderr and nowhere else, one
// line each (control characters escaped, see diagnostics/LogText.h).

#include <string_view>

namespace luxa::model {

void debugPrint(std::string_view text);

}  // namespace luxa::model
