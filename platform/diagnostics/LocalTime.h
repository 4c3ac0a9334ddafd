#pragma once
// The wall-clock date and time of this machine's time zone, for log stamps only
// (intervals use the scheduler's monotonic clock).

#include <ctime>
#include <time.h>

namespace luxa::diagnostics {

// The current local date and time; all fields zero when the platform cannot
// convert it.
std::tm localTimeNow();

}  // namespace luxa::diagnostics
