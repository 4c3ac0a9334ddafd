#include "model/DebugPrint.h"

#include <cstdio>

namespace luxa::model {

void debugPrint(std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace luxa::model
