#pragma once
// The home page's logic: which mode tab is current, the switch between tabs
// (every tab page closed at once, the chosen one shown 200 ms later and stored as
// "modeIndex"), the tab taps and the power button. The tab pages are created once
// by the widget and handed in by position.
//
// A switch while another is pending replaces it: the earlier tab is never shown,
// and "modeIndex" is written once, for the tab that shows.

#include <functional>
#include <string>
#include <vector>

#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "pages/home/HomeTabRules.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

inline constexpr Millis kModeTabShowDelay{200};

// The "wirelessZeroTip" dialog. Each button closes all dialogs before its action;
// an empty onGoToSetting leaves that button out.
class HomePrompts {
public:
    virtual ~HomePrompts() = default;
    virtual void showWirelessZeroTip(std::function<void()> onCancel, std::function<void()> onGoToSetting) = 0;
};

struct HomePageParts {
    shell::LanguageState& language;
    Scheduler& scheduler;
    model::ProductManager& products;
    model::PreferencesService& preferences;
    std::function<void(bool on)> setPower;  // the colour output's power request
    HomePrompts* prompts = nullptr;         // none: the tip is not shown
};

class HomePageState final : public shell::BasePageState {
public:
    explicit HomePageState(HomePageParts parts);
    ~HomePageState() override;

    // The page at a position of the page view (modeTabRecords order).
    void setTabPage(int position, shell::LifecyclePage* page);
    // Runs when a switch has shown a tab, with its position (the view jumps).
    void setOnTabShown(std::function<void(int position)> fn) { onTabShown_ = std::move(fn); }

    int currentTab() const { return currentTab_; }
    int currentPosition() const { return positionOfTab(currentTab_); }
    const std::vector<std::string>& visibleKeys() const { return visibleKeys_; }
    bool specialVisible() const { return specialVisible_; }
    bool powerOn() const { return powerOn_; }
    int hoveredTab() const { return hoveredTab_; }
    void setHoveredTab(int tab);
    void leaveHoveredTab(int tab);

    void selectInitialModeTab();
    // The next selectInitialModeTab opens the special tab when it is in the bar.
    void preferSpecialTabOnce() { specialPreferred_ = true; }
    void rebuildModeTabs(int tab);
    void switchModeTab(int tab, bool force);
    void closeAllModeTabs();
    void tapTab(int tab);
    void togglePower();

protected:
    void onShowPage() override;
    void onClosePage() override;

private:
    shell::LifecyclePage* pageAt(int position) const;

    HomePageParts parts_;
    std::vector<shell::LifecyclePage*> pages_;
    std::function<void(int)> onTabShown_;
    std::vector<std::string> visibleKeys_;
    int currentTab_ = 0;
    int hoveredTab_ = -1;
    bool powerOn_ = true;
    bool specialVisible_ = false;
    bool specialPreferred_ = false;
    // The selection at the last tab decision.
    bool rememberedLinked_ = false;
    std::string rememberedId_ = model::kNoDeviceId;
    std::size_t rememberedCount_ = 0;
};

}  // namespace luxa::pages
