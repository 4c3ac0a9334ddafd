/*
 * Moves between named pages in two steps: switchTo() closes the old page and moves target_ at
 * once, and a timer later shows the new page and moves current_. Until it fires, currentIndex()
 * still gives the old page.
 */
#include "shell/frame/TopPageSwitcher.h"

namespace luxa::shell {

TopPageSwitcher::TopPageSwitcher(Scheduler& scheduler, std::vector<Page> pages, std::function<void(int, bool)> onShown)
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
    const Page& left = pages_[static_cast<std::size_t>(target_)];
    if (index != target_ && left.page != nullptr && left.name != keptRunning_) left.page->closePage();
    // Compared before target_ is overwritten, or every switch would count as the same page.
    const bool same = index == target_;
    target_ = index;
    // Going from A to B and on to C within 100 ms shows only C.
    timers_.afterReplacing("show", kShowDelay, [this, index, same] {
        if (LifecyclePage* page = pages_[static_cast<std::size_t>(index)].page) page->showPage();
        current_ = index;
        if (onShown_) onShown_(index, same);
    });
}

}  // namespace luxa::shell
