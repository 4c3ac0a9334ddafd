#include "shell/frame/TopPageSwitcher.h"

namespace luxa::shell {

TopPageSwitcher::TopPageSwitcher(Scheduler& scheduler, std::vector<Page> pages, std::function<void(int)> onShown)
    : pages_(std::move(pages)), onShown_(std::move(onShown)), timers_(scheduler) {}

int TopPageSwitcher::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void TopPageSwitcher::switchTo(const std::string& name, bool force) {
    const int index = indexOf(name);
    if (index < 0) return;
    if (index == target_ && !force) return;
    // The page being left (or about to be shown by a pending switch) is closed;
    // closing twice is harmless.
    if (index != target_ && pages_[static_cast<std::size_t>(target_)].page != nullptr) {
        pages_[static_cast<std::size_t>(target_)].page->closePage();
    }
    target_ = index;
    timers_.afterReplacing("show", kShowDelay, [this, index] {
        if (LifecyclePage* page = pages_[static_cast<std::size_t>(index)].page) page->showPage();
        current_ = index;
        if (onShown_) onShown_(index);
    });
}

}  // namespace luxa::shell
