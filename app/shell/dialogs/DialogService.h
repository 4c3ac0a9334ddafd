#pragma once
// Keeps at most one dialog on screen. Opening first closes what is open and
// shows the new dialog 100 ms later; any later open or close cancels a pending
// open, so exactly one dialog shows however fast the calls come. Closing removes
// the dialogs themselves (by their keys), never a page pushed above them.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shell/dialogs/DialogModel.h"
#include "time/Scheduler.h"

namespace luxa::shell {

// Where dialogs are shown: an overlay in the main window (or a recording fake).
class DialogHost {
public:
    using Key = std::uint64_t;
    virtual ~DialogHost() = default;
    virtual void showDialog(Key key, const DialogModel& model) = 0;
    // Removes the dialog of `key`; nothing when it is already gone (a tap outside).
    virtual void removeDialog(Key key) = 0;
    // What a tap outside the shown dialog does when its model lets it close.
    virtual void setOutsideTapAction(std::function<void()> action) { (void)action; }
};

class DialogService {
public:
    static constexpr Millis kOpenDelay{100};

    // Both must outlive the service.
    DialogService(Scheduler& scheduler, DialogHost& host);
    ~DialogService();
    DialogService(const DialogService&) = delete;
    DialogService& operator=(const DialogService&) = delete;

    // Returns a ticket naming this dialog for closeDialogOf.
    std::uint64_t openDialog(DialogModel model);
    void closeAllDialogs();
    // Closes the dialogs only while the one shown (or about to show) is still the
    // one the ticket's open made: an owner's time-out never closes a dialog that
    // somebody opened after it. True when it closed.
    bool closeDialogOf(std::uint64_t ticket);
    bool isShowing(std::uint64_t ticket) const { return ticket != 0 && ticket == shownTicket_; }

    // Keys of the dialogs shown and not yet closed, oldest first.
    const std::vector<DialogHost::Key>& openKeys() const { return keys_; }
    bool hasPendingOpen() const { return pending_.isActive(); }

    // Expires when the service goes (for owners that may outlive it).
    std::weak_ptr<const bool> aliveToken() const { return alive_; }

private:
    Scheduler& scheduler_;
    DialogHost& host_;
    std::vector<DialogHost::Key> keys_;
    ScopedTimer pending_;
    DialogHost::Key nextKey_ = 1;
    std::uint64_t lastTicket_ = 0;
    std::uint64_t shownTicket_ = 0;  // 0: none of the opens is showing
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

// A button's action that closes the dialog `*ticket` names (filled in once it is
// opened) through `service`: a dismiss never closes what somebody else opened,
// and does nothing once the service is gone.
std::function<void()> closeDialogAction(DialogService& service, std::shared_ptr<const std::uint64_t> ticket);

}  // namespace luxa::shell
