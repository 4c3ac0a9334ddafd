#pragma once
// The main page as the host of the device list controller's sub-device prompts:
// after a scan of a wireless manager the controller asks through it whether the
// home page shows, opens its prompts in the frame's dialog layer, and its
// "goToSetting" opens the home page through it.

#include <QPointer>

#include "shell/devices/SerialPortListController.h"
#include "shell/frame/ShellFrame.h"

namespace luxa::shell {

class MainPagePromptHost final : public SubdevicePromptHost {
public:
    explicit MainPagePromptHost(ShellFrame& frame) : frame_(&frame) {}

    bool hasBuildContext() const override;
    bool isHomePageShown() const override;
    void enterLinkModeHome() override;
    void showHomePageAgain() override;
    void preferSpecialTabOnce() override;

private:
    QPointer<ShellFrame> frame_;  // the window may go before the controller
};

// Hands the frame's dialogs, the language and the main page over to the
// controller, so the scan prompts can open. `host` must outlive the controller's
// use of it (the program keeps both for the whole run).
void attachSubdevicePrompts(SerialPortListController& controller, ShellFrame& frame, LanguageState& language,
                            MainPagePromptHost& host);

}  // namespace luxa::shell
