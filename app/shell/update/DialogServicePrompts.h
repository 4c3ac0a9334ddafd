#pragma once
// The update and elevation dialogs through the shell's dialog service.
// The update service and the administrator-location check take them as their
// prompts.


#include <cstdint>
#include <memory>

#include "shell/elevation/ElevationPrompts.h"
#include "shell/update/UpdatePrompts.h"

namespace luxa::shell {

class DialogService;
class LanguageState;

class DialogServicePrompts final : public UpdatePrompts, public ElevationPrompts {
public:
    // Both must outlive the prompts.
    DialogServicePrompts(DialogService& dialogs, const LanguageState& language)
        : dialogs_(dialogs), language_(language) {}

    void openStandardDialog(const std::string& title, const std::string& content,
                            std::vector<PromptButton> buttons) override;
    void showLoadingDialog() override;
    void showLoadingBackgroundDialog() override;
    void closeOwnDialog() override;
    void showAdminTip(std::function<void()> restart) override;
    void showNotice(const std::string& title, const std::string& content) override;

private:
    DialogService& dialogs_;
    const LanguageState& language_;
    // The ticket of the dialog these prompts opened last; its buttons read it.
    std::shared_ptr<std::uint64_t> ticket_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace luxa::shell

