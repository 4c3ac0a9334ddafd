/*
 * Passes the tab's lifecycle and button to a VersionPageState that exists only when an update
 * service was given. Without one, the status comes from shownKey_ and the button does nothing.
 */
#include "pages/settings/VersionUpdateState.h"

#include "shell/update/ProgramVersion.h"

namespace luxa::pages {

VersionUpdateState::VersionUpdateState(shell::PageContext& context, shell::UpdateService* updates)
    : BasePageState("VersionUpdatePageState", context.language, context.scheduler), updates_(updates) {
    if (updates_ != nullptr) {
        check_ = std::make_shared<shell::VersionPageState>(*updates_, context.scheduler);
        // A status change in the check redraws this page through its own refresh.
        check_->setOnChanged([this] { refreshIfMounted(); });
    }
}

const std::string& VersionUpdateState::statusKey() const {
    return check_ ? check_->statusKey() : shownKey_;
}

void VersionUpdateState::showStatusForScreens(const std::string& key) {
    if (check_) {
        check_->setStatusText(key);
        return;
    }
    shownKey_ = key;
    refreshIfMounted();
}

void VersionUpdateState::onCheckButton() {
    if (check_) check_->onCheckButton();
}

std::string VersionUpdateState::programVersion() const {
    // The service's answer comes first, so the version shown is the one the update check works
    // with.
    return updates_ != nullptr ? updates_->runningVersion() : shell::programVersion();
}

void VersionUpdateState::onShowPage() {
    if (check_) check_->showPage();
}

void VersionUpdateState::onClosePage() {
    if (check_) check_->closePage();
}

}  // namespace luxa::pages
