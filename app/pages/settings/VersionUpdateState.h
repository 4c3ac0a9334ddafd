#pragma once
// The version page as a settings tab: its lifecycle drives the update check's
// page state (VersionPageState), which holds the status text. Without an update
// service (screens, tests of other pages) the page shows its first status.

#include <memory>
#include <string>

#include "shell/frame/PageFactory.h"
#include "shell/page/BasePageState.h"
#include "shell/update/VersionPageState.h"

namespace luxa::pages {

class VersionUpdateState final : public shell::BasePageState {
public:
    // `updates` may be null.
    VersionUpdateState(shell::PageContext& context, shell::UpdateService* updates);

    const std::string& statusKey() const;
    void onCheckButton();
    // Shows `key` as the update check would (screens drawn from fixtures).
    void showStatusForScreens(const std::string& key);
    // The running version, "" when unknown.
    std::string programVersion() const;

protected:
    void onShowPage() override;
    void onClosePage() override;

private:
    shell::UpdateService* updates_;
    std::shared_ptr<shell::VersionPageState> check_;
    std::string shownKey_ = "alreadyUpdate";
};

}  // namespace luxa::pages
