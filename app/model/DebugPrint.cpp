/*
 * Escapes the text into an owned string and prints that by length, followed by one newline.
 */
#include "model/DebugPrint.h"

#include <cstdio>
#include <string>

#include "diagnostics/LogText.h"

namespace luxa::model {

void debugPrint(std::string_view text) {
    const std::string line = diagnostics::escapeControlCharacters(text);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace luxa::model
