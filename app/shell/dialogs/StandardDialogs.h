#pragma once
// The dialogs every page uses: the standard text dialog, the one-line name input
// and the two loading dialogs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/dialogs/DialogModel.h"
#include "shell/dialogs/DialogService.h"

namespace luxa::shell {

class LanguageState;

// A title, one line of text and the buttons.
DialogModel buildStandardDialog(const std::string& title, const std::string& content,
                                std::vector<DialogButtonModel> buttons);

// The text the name input holds, shared between the dialog's field and its caller.
struct TextInputValue {
    std::string text;
};
inline constexpr int kTextInputMaxLength = 40;

// A one-line field (at most 40 characters) under the title; every change lands in
// `value` and calls `onChanged` with the whole text. The field takes the keyboard
// when the dialog opens; Enter presses the last button (confirm), Escape the
// first (cancel).
DialogModel textInputDialogModel(std::shared_ptr<TextInputValue> value, const std::string& title,
                                 const std::string& hint, std::vector<DialogButtonModel> buttons,
                                 std::function<void(const std::string&)> onChanged);

// The loading dialog with a turning ring, through `service`; both return the
// dialog's ticket.
DialogModel loadingDialogModel(const std::string& title, std::vector<DialogButtonModel> buttons);
std::uint64_t showLoadingDialog(DialogService& service, const LanguageState& language,
                                std::vector<DialogButtonModel> buttons);
// The loading dialog with one "Background Loading" button that only closes it.
std::uint64_t showLoadingBackgroundDialog(DialogService& service, const LanguageState& language);

}  // namespace luxa::shell
