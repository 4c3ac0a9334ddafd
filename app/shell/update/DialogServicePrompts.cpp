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
        row.push_back(dialogButton(std::move(button.text), button.colour, std::move(button.onTap)));
    }
    dialogs_.openDialog(buildStandardDialog(title, content, std::move(row)));
}

void DialogServicePrompts::showLoadingDialog() { shell::showLoadingDialog(dialogs_, language_, {}); }

void DialogServicePrompts::showLoadingBackgroundDialog() { shell::showLoadingBackgroundDialog(dialogs_, language_); }

void DialogServicePrompts::closeAllDialogs() { dialogs_.closeAllDialogs(); }

void DialogServicePrompts::showAdminTip(std::function<void()> restart) {
    dialogs_.openDialog(adminTipDialogModel(language_, std::move(restart)));
}

void DialogServicePrompts::showNotice(const std::string& title, const std::string& content) {
    std::vector<PromptButton> buttons;
    buttons.push_back({language_.translate("cancel"), theme::kAccent, [&dialogs = dialogs_] { dialogs.closeAllDialogs(); }});
    openStandardDialog(title, content, std::move(buttons));
}

}  // namespace luxa::shell

