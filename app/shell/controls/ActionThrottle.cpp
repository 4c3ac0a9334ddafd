/*
 * Runs an action only if the shared throttle passes its key, prefixed to avoid other users' keys.
 */
#include "shell/controls/ActionThrottle.h"

namespace luxa::shell {

bool ActionThrottle::run(const std::string& key, const std::function<void()>& action, int pauseMs) {
    if (!throttle_.tryPass("ActionThrottle-" + key, pauseMs)) return false;
    if (action) action();
    return true;
}

}  // namespace luxa::shell
