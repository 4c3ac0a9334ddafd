#include "model/KeyedThrottle.h"

namespace luxa::model {
namespace {

class SteadyClock final : public Clock {
public:
    MonotonicTime now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace

KeyedThrottle& KeyedThrottle::forThisThread() {
    static const SteadyClock clock;
    thread_local KeyedThrottle throttle(clock);
    return throttle;
}

bool KeyedThrottle::tryPass(const std::string& key, int intervalMs) {
    const MonotonicTime now = clock_.now();
    const auto it = lastPassed_.find(key);
    if (it != lastPassed_.end() && now - it->second < Millis(intervalMs)) return false;
    lastPassed_[key] = now;
    return true;
}

}  // namespace luxa::model
