#pragma once
// Drops repeated taps on one action: an action passes when its pause since its
// last accepted run has gone. Each action has its own key, so a minimise does not
// swallow a close. Explicit saves are not throttled at all: the user's save
// always happens.

#include <functional>
#include <string>

#include "model/KeyedThrottle.h"

namespace luxa::shell {

class ActionThrottle {
public:
    static constexpr int kDefaultPauseMs = 350;

    // `throttle` must outlive this one.
    explicit ActionThrottle(model::KeyedThrottle& throttle) : throttle_(throttle) {}

    // Runs `action` now unless the action `key` ran less than `pauseMs` ago. True
    // when it ran.
    bool run(const std::string& key, const std::function<void()>& action, int pauseMs);
    bool runDefault(const std::string& key, const std::function<void()>& action) {
        return run(key, action, kDefaultPauseMs);
    }

private:
    model::KeyedThrottle& throttle_;
};

}  // namespace luxa::shell
