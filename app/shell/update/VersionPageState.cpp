/*
 * Passes page events to the update service with a weak reference to the page, and takes status
 * keys back through setStatusText.
 */
#include "shell/update/VersionPageState.h"

namespace luxa::shell {

void VersionPageState::showPage() {
    mounted_ = true;
    timers_.after(Millis(0), [this] { updates_.checkVersionOnPage(weak_from_this()); });
}

void VersionPageState::onCheckButton() { updates_.runVersionCheck(weak_from_this()); }

void VersionPageState::setStatusText(const std::string& key) {
    // Stored before the callback, which may read it.
    statusKey_ = key;
    if (onChanged_) onChanged_();
}

}  // namespace luxa::shell
