/*
 * Opening and closing both go through closeAllDialogs, which cancels the waiting timer, clears the
 * shown ticket and empties the key list before the host removes anything. An open then draws a new
 * ticket and arms a timer, whose callback draws a key and hands the model to the host.
 */
#include "shell/dialogs/DialogService.h"

#include <memory>

namespace luxa::shell {

DialogService::DialogService(Scheduler& scheduler, DialogHost& host) : scheduler_(scheduler), host_(host) {
    host_.setOutsideTapAction([this] { closeAllDialogs(); });
}

// The installed action captures this service, and the host outlives it, so the action has to be
// replaced here.
DialogService::~DialogService() { host_.setOutsideTapAction({}); }

std::uint64_t DialogService::openDialog(DialogModel model) {
    closeAllDialogs();
    // Set after the close, which resets the shown ticket to 0. The first open gets 1.
    shownTicket_ = ++lastTicket_;
    auto shared = std::make_shared<DialogModel>(std::move(model));
    pending_ = ScopedTimer(scheduler_, scheduler_.after(kOpenDelay, [this, shared] {
        const DialogHost::Key key = nextKey_++;
        keys_.push_back(key);
        host_.showDialog(key, *shared);
    }));
    return shownTicket_;
}

bool DialogService::closeDialogOf(std::uint64_t ticket) {
    if (!isShowing(ticket)) return false;
    closeAllDialogs();
    return true;
}

void DialogService::closeAllDialogs() {
    pending_.reset();
    shownTicket_ = 0;
    // Newest first; the list is taken first because removing a dialog may run
    // code that opens or closes again.
    std::vector<DialogHost::Key> keys;
    keys.swap(keys_);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) host_.removeDialog(*it);
}

std::function<void()> closeDialogAction(DialogService& service, std::shared_ptr<const std::uint64_t> ticket) {
    // The ticket is read when the action runs, not when it is made, so it may be filled in later.
    // The token is tested before the raw service pointer is used.
    return [dialogs = &service, alive = service.aliveToken(), ticket = std::move(ticket)] {
        if (!alive.expired() && ticket) dialogs->closeDialogOf(*ticket);
    };
}

}  // namespace luxa::shell
