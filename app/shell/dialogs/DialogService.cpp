#include "shell/dialogs/DialogService.h"

#include <memory>

namespace luxa::shell {

namespace {
DialogService*& currentService() {
    thread_local DialogService* service = nullptr;
    return service;
}
}  // namespace

std::uint64_t DialogService::openDialog(DialogModel model) {
    closeAllDialogs();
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

DialogService* DialogService::current() { return currentService(); }
void DialogService::setCurrent(DialogService* service) { currentService() = service; }

void dismissAllDialogs() {
    if (DialogService* service = DialogService::current()) service->closeAllDialogs();
}

}  // namespace luxa::shell
