#pragma once
// The dialogs of the elevation checks, as the shell's dialog service offers
// them. The program plugs the dialog service in; tests record the calls.

#include <functional>
#include <string>

namespace luxa::shell {

class ElevationPrompts {
public:
    virtual ~ElevationPrompts() = default;
    // The administrator tip: "windowsSystemPermissionsTip" with its texts, steps
    // and sample images, a "cancel" button that closes it and a
    // "gameRestApp" button that runs `restart`.
    virtual void showAdminTip(std::function<void()> restart) = 0;
    // A standard dialog with one button that closes it.
    virtual void showNotice(const std::string& title, const std::string& content) = 0;
    // Closes the dialog these prompts opened last, while it is still shown.
    virtual void closeOwnDialog() = 0;
};

}  // namespace luxa::shell
