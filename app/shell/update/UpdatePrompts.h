#pragma once
// The dialogs the update flow opens, as the shell's dialog service offers them:
// at most one dialog at a time, the standard text dialog, the two loading
// dialogs. The program plugs the dialog service in; tests record the calls.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace luxa::shell {

struct PromptButton {
    std::string text;
    std::uint32_t colour = 0;  // ARGB
    std::function<void()> onTap;
};

class UpdatePrompts {
public:
    virtual ~UpdatePrompts() = default;
    // The standard dialog: a title, a line of text, buttons in one row.
    virtual void openStandardDialog(const std::string& title, const std::string& content,
                                    std::vector<PromptButton> buttons) = 0;
    // The loading dialog without buttons.
    virtual void showLoadingDialog() = 0;
    // The loading dialog with its "loadingBackground" button, which only closes it.
    virtual void showLoadingBackgroundDialog() = 0;
    // Closes the dialog these prompts opened last, while it is still the one
    // shown: never one the user opened since (a name being typed).
    virtual void closeOwnDialog() = 0;
};

}  // namespace luxa::shell
