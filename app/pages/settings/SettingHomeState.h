#pragma once
// The settings home: four tabs listed on the left, the chosen tab's page on the
// right. A tab switch closes the page left and shows the new one at once;
// showing the settings home shows its current tab 100 ms later, and leaving it
// closes all four.

#include <functional>
#include <string>
#include <vector>

#include "shell/frame/PageFactory.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

inline constexpr luxa::Millis kSettingTabShowDelay{100};

class SettingHomeState final : public shell::BasePageState {
public:
    explicit SettingHomeState(shell::PageContext& context);

    // The tab pages in tab order (null where none was built); the widget sets
    // them once it has made them.
    void setPages(std::vector<shell::LifecyclePage*> pages) { pages_ = std::move(pages); }
    // Moves the page view to a tab without animation.
    void setJumpTo(std::function<void(int index)> jumpTo) { jumpTo_ = std::move(jumpTo); }

    int currentTab() const { return currentTab_; }
    int hoveredTab() const { return hoveredTab_; }
    void switchSettingTab(int index);
    void hoverTab(int index);
    void leaveTab(int index);

protected:
    void onShowPage() override;
    void onClosePage() override;

private:
    shell::LifecyclePage* page(int index) const;

    std::vector<shell::LifecyclePage*> pages_;
    std::function<void(int)> jumpTo_;
    int currentTab_ = 0;
    int hoveredTab_ = -1;
};

}  // namespace luxa::pages
