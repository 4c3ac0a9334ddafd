#pragma once
// At most once per interval for a given text key (per-port frame writes, live
// previews of the editors).
//
// A leading-edge throttle on the monotonic clock: the first call for a key
// always passes; a later call passes when at least the interval has passed since
// the key's last accepted call, and a refused call does not move the window, so a
// steady stream of calls passes once per interval. Keys are never removed.

#include <map>
#include <string>

#include "time/Scheduler.h"

namespace luxa::model {

class KeyedThrottle {
public:
    // `clock` must outlive the throttle; the device thread gives its scheduler's,
    // so every throttle window follows the one clock its timers run on.
    explicit KeyedThrottle(const Clock& clock) : clock_(clock) {}

    bool tryPass(const std::string& key, int intervalMs);

private:
    const Clock& clock_;
    std::map<std::string, MonotonicTime> lastPassed_;
};

}  // namespace luxa::model
