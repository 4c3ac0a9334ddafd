#pragma once
// The version page's logic: the status text under the program's name, the
// check each time the page is shown, and the "versionCheck" button.
//
// The widget draws statusKey() translated and calls showPage, closePage and
// onCheckButton; onChanged asks it to redraw. Made with std::make_shared, so a
// check that answers after the page has gone finds nothing to update.

#include <functional>
#include <memory>
#include <string>

#include "device/TimerGroup.h"
#include "shell/update/UpdateService.h"

namespace luxa::shell {

class VersionPageState final : public VersionPage, public std::enable_shared_from_this<VersionPageState> {
public:
    VersionPageState(UpdateService& updates, Scheduler& scheduler) : updates_(updates), timers_(scheduler) {}

    const std::string& statusKey() const { return statusKey_; }
    void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

    // Mounts the page and runs the check in a step of its own.
    void showPage();
    void closePage() { mounted_ = false; }
    void onCheckButton();

    bool isMounted() const override { return mounted_; }
    void setStatusText(const std::string& key) override;

private:
    UpdateService& updates_;
    device::TimerGroup timers_;
    std::function<void()> onChanged_;
    std::string statusKey_ = "alreadyUpdate";
    bool mounted_ = false;
};

}  // namespace luxa::shell
