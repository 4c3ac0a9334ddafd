#pragma once
// Version texts such as "1.2.0" compared number by number.
//
// A version is one or more parts of decimal digits joined by single points; each
// part compares as a number, so "1.10" is newer than "1.9", and a missing part
// counts as 0 ("1.2" equals "1.2.0"). Anything else - letters, signs, blanks,
// empty parts, a part beyond 32 bits - is not a version, and a version that
// cannot be read is never offered as an update.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace luxa::shell {

std::optional<std::vector<std::uint32_t>> parseVersion(std::string_view text);

// True only when both texts are versions and `offered` is strictly newer than
// `running`.
bool isNewerVersion(std::string_view running, std::string_view offered);

}  // namespace luxa::shell
