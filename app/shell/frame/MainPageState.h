#pragma once
// The main page's logic: the splash, which top pages the title bar offers, the
// switches between them, the answer to a changed device list and to a started
// auto-game, and the once-per-run checks it starts. Plain C++ over the
// scheduler; the frame draws it.
//
//   created        splash shown; the update offer armed (3 s)
//   +1.5 s         splash ends; 100 ms later the administrator check runs once
//   list changed   no usable product: selection reset, mode tabs closed, back to
//                  the product page; linked: the mode tab re-chosen 10 ms later
//   auto-game      game mode stored; with devices: all linked, home page

#include <functional>
#include <string>
#include <vector>

#include "model/GamePreference.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "shell/frame/DeviceListSource.h"
#include "shell/frame/TopPageSwitcher.h"
#include "shell/page/PageTimers.h"

namespace luxa::shell {

inline constexpr Millis kSplashTime{1500};
inline constexpr Millis kAdminCheckDelay{100};
inline constexpr Millis kLinkedReselectDelay{10};

struct MainPageParts {
    Scheduler& scheduler;
    model::ProductManager& products;
    model::PreferencesService* preferences;  // none: an auto-game stores nothing
    DeviceListSource& devices;
    std::function<void()> selectInitialModeTab;  // the home page's
    std::function<void()> closeAllModeTabs;      // the home page's
    std::function<void()> syncLinkMode;          // the mode controller registry's
    std::function<void()> rebuild;               // redraws the frame
    std::function<void()> armUpdateOffer;        // once per run
    std::function<void()> checkAdminLocation;
};

class MainPageState {
public:
    static const std::vector<std::string>& topPageNames();

    // `switcher` shows the pages; its shown callback must call onPageShown.
    MainPageState(MainPageParts parts, TopPageSwitcher& switcher);

    // The page's creation: splash timer, update offer, selection on the product page.
    void init();

    bool splash() const { return splash_; }
    // Ends the splash now, without the checks that follow it (a frame drawn
    // without one).
    void endSplash();
    bool hasProducts() const;
    // The names the title bar offers: all but "HomePage" without products.
    std::vector<std::string> visibleNames() const;
    int currentIndex() const { return switcher_.currentIndex(); }

    void onClickTabView(const std::string& name, bool force);
    void setTopPageIndex(const std::string& name);
    void onPageShown(int index, bool same);
    void onProductListChanged();
    void autoGameTrigger(const model::GamePreference& entry);
    void enterLinkModeHome();

private:
    void run(const std::function<void()>& fn) {
        if (fn) fn();
    }

    MainPageParts parts_;
    TopPageSwitcher& switcher_;
    PageTimers timers_;
    bool splash_ = true;
};

}  // namespace luxa::shell
