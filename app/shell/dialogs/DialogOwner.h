#pragma once
// Ties the dialogs an object opens to that object's lifetime. A page (or a page's
// state) keeps one as a member and opens its dialogs through it: when the page
// goes, the dialog it opened closes and none of its buttons runs any more, even
// one tapped in the same event. Its close() closes only the dialog it opened,
// never one somebody opened after it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "shell/dialogs/DialogService.h"

namespace luxa::shell {

class DialogOwner {
public:
    // `service` may be null (no dialogs shown) and may go before the owner.
    explicit DialogOwner(DialogService* service);
    ~DialogOwner();
    DialogOwner(const DialogOwner&) = delete;
    DialogOwner& operator=(const DialogOwner&) = delete;

    DialogService* service() const;
    // Opens `model`; its buttons run only while this owner lives. False without a
    // service.
    bool open(DialogModel model);
    // Closes the dialog this owner opened last, while it is still the one shown.
    bool close();
    bool isShowing() const;
    // `step`, run only while this owner lives (for callbacks a dialog keeps).
    template <class... Args>
    std::function<void(Args...)> guard(std::function<void(Args...)> step) const {
        return [alive = std::weak_ptr<bool>(alive_), step = std::move(step)](Args... args) {
            const auto flag = alive.lock();
            if (flag && *flag && step) step(args...);
        };
    }
    // A button action that closes this owner's dialog.
    std::function<void()> closer() const;

private:
    DialogService* service_;
    std::weak_ptr<const bool> serviceAlive_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<std::uint64_t> ticket_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace luxa::shell
