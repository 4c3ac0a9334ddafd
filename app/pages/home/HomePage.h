#pragma once
// The home page: the mode tab bar with the power button on the left, the eight
// tab pages (created once, kept) on the right. The logic is HomePageState.

#include <vector>

#include "pages/home/HomePageState.h"
#include "shell/frame/ModeTabHost.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/PageView.h"

class QStackedWidget;

namespace luxa::pages {

class ModeTabItem;
class PowerButton;

class HomePage final : public shell::PageView, public shell::ModeTabHost {
public:
    HomePage(shell::PageContext& context, QWidget* parent = nullptr);
    ~HomePage() override;

    HomePageState& homeState() { return static_cast<HomePageState&>(state()); }
    void selectInitialModeTab() override { homeState().selectInitialModeTab(); }
    void closeAllModeTabs() override { homeState().closeAllModeTabs(); }
    void preferSpecialTabOnce() override { homeState().preferSpecialTabOnce(); }
    shell::PageView* tabPage(int position) const;
    QStackedWidget* pageView() const { return view_; }

protected:
    void rebuildView() override;

private:
    HomePage(shell::PageContext& context, std::unique_ptr<HomePrompts> prompts, QWidget* parent);
    void layoutBar();

    std::unique_ptr<HomePrompts> prompts_;
    QWidget* bar_ = nullptr;
    std::vector<ModeTabItem*> items_;  // in record order
    PowerButton* power_ = nullptr;
    QStackedWidget* view_ = nullptr;
    std::vector<shell::PageView*> pages_;
};

// Registers "HomePage" and the nested hosts of its tabs.
void registerHomePages();

}  // namespace luxa::pages
