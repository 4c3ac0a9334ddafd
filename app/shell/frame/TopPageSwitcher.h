#pragma once
// Switching between the top pages under the title bar: the page left is closed
// at once, the page chosen is shown 100 ms later. A switch while one is pending
// replaces it, so one page shows and one is closed.

#include <functional>
#include <string>
#include <vector>

#include "shell/page/LifecyclePage.h"
#include "shell/page/PageTimers.h"

namespace luxa::shell {

class TopPageSwitcher {
public:
    static constexpr Millis kShowDelay{100};

    struct Page {
        std::string name;
        LifecyclePage* page = nullptr;
    };

    // `onShown` runs with the index once a page is shown (the view switches
    // then), and whether it was forced onto the page already shown.
    TopPageSwitcher(Scheduler& scheduler, std::vector<Page> pages, std::function<void(int index, bool same)> onShown);

    // The page called `name` is not closed when left: its work goes on behind
    // the other pages (the home page's lighting mode).
    void keepRunningWhenLeft(std::string name) { keptRunning_ = std::move(name); }

    // Switches to the page called `name`; nothing for the page already shown
    // unless forced, and nothing for an unknown name.
    void switchTo(const std::string& name, bool force = false);

    int currentIndex() const { return current_; }
    const std::vector<Page>& pages() const { return pages_; }
    int indexOf(const std::string& name) const;

private:
    std::vector<Page> pages_;
    std::function<void(int, bool)> onShown_;
    std::string keptRunning_;
    PageTimers timers_;
    int current_ = 0;
    int target_ = 0;  // the page shown or about to be
};

}  // namespace luxa::shell
