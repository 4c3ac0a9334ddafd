#pragma once
// The settings home: the panel of four tabs on the left (one sixth of the
// width), the tab's page on the right.

#include <vector>

#include "pages/settings/SettingHomeState.h"
#include "shell/page/PageView.h"

class QStackedWidget;

namespace luxa::pages {

class SettingTabButton;

class SettingHomePage final : public shell::PageView {
public:
    SettingHomePage(shell::PageContext& context, QWidget* parent = nullptr);

    SettingHomeState& homeState() { return *state_; }
    shell::PageView* tabPage(int index) const;
    SettingTabButton* tabButton(int index) const;

protected:
    void rebuildView() override;

private:
    SettingHomeState* state_;
    QStackedWidget* view_ = nullptr;
    std::vector<shell::PageView*> pages_;
    std::vector<SettingTabButton*> tabs_;
};

}  // namespace luxa::pages
