#pragma once
// Readable colours in test failure messages.
#include <ostream>

#include "AreaColor.h"

namespace pixgrab {
inline void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")"; }
}  // namespace pixgrab
