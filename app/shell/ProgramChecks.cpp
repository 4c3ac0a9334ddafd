/*
 * Connects the update service and the administrator-location check to one prompt relay. Both
 * services are built with a reference to the relay, so dialogs can be attached or withdrawn later
 * without rebuilding them.
 */
#include "shell/ProgramChecks.h"

#include "shell/WindowController.h"
#include "shell/page/LanguageState.h"
#include "shell/update/DialogServicePrompts.h"
#include "shell/update/ProgramVersion.h"
#include "shell/update/QtHttpClient.h"

namespace luxa::shell {

class ProgramChecks::Prompts final : public UpdatePrompts, public ElevationPrompts {
public:
    // A target needs both parts; a language alone still serves translate(). Attaching again
    // replaces the earlier target.
    void attach(DialogService* dialogs, const LanguageState* language) {
        language_ = language;
        target_ = dialogs != nullptr && language != nullptr ? std::make_unique<DialogServicePrompts>(*dialogs, *language)
                                                            : nullptr;
    }
    // Before a language is attached the key itself comes back as the text.
    std::string translate(std::string_view key) const {
        return language_ != nullptr ? language_->translate(key) : std::string(key);
    }

    void openStandardDialog(const std::string& title, const std::string& content,
                            std::vector<PromptButton> buttons) override {
        if (target_) target_->openStandardDialog(title, content, std::move(buttons));
    }
    void showLoadingDialog() override {
        if (target_) target_->showLoadingDialog();
    }
    void showLoadingBackgroundDialog() override {
        if (target_) target_->showLoadingBackgroundDialog();
    }
    void closeOwnDialog() override {
        if (target_) target_->closeOwnDialog();
    }
    // Without a target `restart` is discarded uncalled.
    void showAdminTip(std::function<void()> restart) override {
        if (target_) target_->showAdminTip(std::move(restart));
    }
    void showNotice(const std::string& title, const std::string& content) override {
        if (target_) target_->showNotice(title, content);
    }

private:
    const LanguageState* language_ = nullptr;
    std::unique_ptr<DialogServicePrompts> target_;
};

ProgramChecks::ProgramChecks(Scheduler& scheduler, WindowController& window, std::filesystem::path userDir,
                             std::filesystem::path executable)
    : prompts_(std::make_unique<Prompts>()), timers_(scheduler) {
    // The raw pointer stays valid because the relay lives on the heap and prompts_ is declared
    // before update_ and admin_, so it is destroyed after them. `window` is captured by reference
    // below and must outlive both services.
    auto translate = [prompts = prompts_.get()](std::string_view key) { return prompts->translate(key); };
    auto exitApp = [&window] { window.exitApp(); };
    update_ = std::make_unique<UpdateService>(UpdateServiceParts{
        scheduler, std::make_unique<QtHttpClient>(scheduler, HttpTimeouts{}), *prompts_, setuprunner_, translate,
        exitApp, userDir, programVersion()});
    // The location tested is the parent of the user folder: "/opt/app/user" gives "/opt/app".
    admin_ = std::make_unique<AdminLocationCheck>(AdminLocationCheck::Parts{
        elevation_, *prompts_, timers_, translate, exitApp, std::move(executable),
        [currentDir = userDir.parent_path()] { return isProtectedLocation(currentDir); }});
}

// Defined here because unique_ptr needs the complete Prompts type to delete it.
ProgramChecks::~ProgramChecks() = default;

void ProgramChecks::attachDialogs(DialogService* dialogs, const LanguageState* language) {
    prompts_->attach(dialogs, language);
}

}  // namespace luxa::shell
