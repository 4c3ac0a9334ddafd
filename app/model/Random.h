#pragma once
// Random numbers for new colours and new record ids. Each thread has its own
// generator, seeded once from the system's entropy source.

namespace luxa::model {

// A uniformly drawn integer n with 0 <= n < bound; bound must be positive.
int randomBelow(int bound);

}  // namespace luxa::model
