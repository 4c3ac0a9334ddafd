#pragma once
// What the main page asks of the home page (its second top page).

namespace luxa::shell {

class ModeTabHost {
public:
    virtual ~ModeTabHost() = default;
    // Chooses the mode tab for the device selection.
    virtual void selectInitialModeTab() = 0;
    // The next choice of the tab opens the special tab while it is in the bar.
    virtual void preferSpecialTabOnce() = 0;
    // Closes every mode tab page (the lights of the mode stop).
    virtual void closeAllModeTabs() = 0;
};

}  // namespace luxa::shell
