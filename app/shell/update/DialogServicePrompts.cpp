/*
 * Turns each prompt into a dialog of the shell's service and stores the ticket it returns in one
 * shared cell. A newer dialog overwrites that ticket, so closeOwnDialog acts on the latest one.
 */
#include "shell/update/DialogServicePrompts.h"


#include "shell/dialogs/DialogService.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/elevation/AdminTipDialog.h"
#include "shell/page/LanguageState.h"
#include "shell/ui/Theme.h"

namespace luxa::shell {

void DialogServicePrompts::openStandardDialog(const std::string& title, const std::string& content,
                                              std::vector<PromptButton> buttons) {
    std::vector<DialogButtonModel> row;
    for (PromptButton& button : buttons) {
        // The vector was taken by value, so text and callbacks can be moved out of it.
        row.push_back(dialogButton(std::move(button.text), button.colour, std::move(button.onTap)));
    }
    *ticket_ = dialogs_.openDialog(buildStandardDialog(title, content, std::move(row)));
}

void DialogServicePrompts::showLoadingDialog() { *ticket_ = shell::showLoadingDialog(dialogs_, language_, {}); }

void DialogServicePrompts::showLoadingBackgroundDialog() {
    *ticket_ = shell::showLoadingBackgroundDialog(dialogs_, language_);
}

void DialogServicePrompts::closeOwnDialog() { dialogs_.closeDialogOf(*ticket_); }

void DialogServicePrompts::showAdminTip(std::function<void()> restart) {
    *ticket_ = dialogs_.openDialog(adminTipDialogModel(language_, std::move(restart), closeDialogAction(dialogs_, ticket_)));
}

void DialogServicePrompts::showNotice(const std::string& title, const std::string& content) {
    std::vector<PromptButton> buttons;
    // The close action is built before the dialog exists. It is given the shared cell, not a
    // number, and openStandardDialog fills that cell afterwards.
    buttons.push_back({language_.translate("cancel"), theme::kAccent, closeDialogAction(dialogs_, ticket_)});
    openStandardDialog(title, content, std::move(buttons));
}

}  // namespace luxa::shell

