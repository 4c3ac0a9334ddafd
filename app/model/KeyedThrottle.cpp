/*
 * Compares the clock with the time each key last passed.
 */
#include "model/KeyedThrottle.h"

namespace luxa::model {
bool KeyedThrottle::tryPass(const std::string& key, int intervalMs) {
    const MonotonicTime now = clock_.now();
    const auto it = lastPassed_.find(key);
    // With 100 ms, a key passed at 0 is refused at 99 and passes at 100.
    if (it != lastPassed_.end() && now - it->second < Millis(intervalMs)) return false;
    lastPassed_[key] = now;
    return true;
}

}  // namespace luxa::model
