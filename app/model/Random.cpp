/*
 * Draws uniform integers from a generator private to each thread, so concurrent callers need no
 * lock.
 */
#include "model/Random.h"

#include <random>
#include <stdexcept>

namespace luxa::model {

int randomBelow(int bound) {
    if (bound <= 0) throw std::invalid_argument("randomBelow: bound must be positive");
    thread_local std::mt19937 generator{std::random_device{}()};
    // The distribution includes both ends.
    return std::uniform_int_distribution<int>(0, bound - 1)(generator);
}

}  // namespace luxa::model
