/*
 * Opens dialogs whose buttons stop working once the owner is gone, and closes them by the ticket
 * of the latest open; with the service gone, open, close and isShowing return false.
 */
#include "shell/dialogs/DialogOwner.h"

#include <utility>

namespace luxa::shell {

DialogOwner::DialogOwner(DialogService* service)
    : service_(service), serviceAlive_(service != nullptr ? service->aliveToken() : std::weak_ptr<const bool>{}) {}

DialogOwner::~DialogOwner() {
    *alive_ = false;
    // The flag is already false here, so no guarded button action runs while the dialog closes.
    close();
}

DialogService* DialogOwner::service() const { return serviceAlive_.expired() ? nullptr : service_; }

bool DialogOwner::open(DialogModel model) {
    DialogService* dialogs = service();
    if (dialogs == nullptr) return false;
    for (auto& button : model.buttons) button.onTap = guard(std::move(button.onTap));
    *ticket_ = dialogs->openDialog(std::move(model));
    return true;
}

bool DialogOwner::close() {
    DialogService* dialogs = service();
    return dialogs != nullptr && dialogs->closeDialogOf(*ticket_);
}

bool DialogOwner::isShowing() const {
    DialogService* dialogs = service();
    return dialogs != nullptr && dialogs->isShowing(*ticket_);
}

std::function<void()> DialogOwner::closer() const {
    // Shares the ticket instead of copying its number, so a closer made before open() still closes
    // the dialog opened afterwards.
    return [service = service_, serviceAlive = serviceAlive_, ticket = ticket_] {
        if (!serviceAlive.expired()) service->closeDialogOf(*ticket);
    };
}

}  // namespace luxa::shell
