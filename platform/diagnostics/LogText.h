#pragma once
// Text from files and devices (names, paths) reaches the error stream and the
// error log; a control character in it could drive the reader's terminal.

#include <string>
#include <string_view>

namespace luxa::diagnostics {

// The text with every control character written as "\xNN": the C0 bytes
// (line breaks and tabs too, so one entry stays one line), DEL, and the C1
// characters in their UTF-8 form (C2 80 - C2 9F), which some terminals obey as
// well. Everything else, invalid UTF-8 included, is left as it is.
std::string escapeControlCharacters(std::string_view text);

}  // namespace luxa::diagnostics
