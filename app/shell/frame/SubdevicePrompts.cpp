/*
 * Lets the device list controller ask about the main page and act on it by forwarding to the
 * frame. The frame is held through a QPointer, which turns null when the frame is destroyed. From
 * then on the queries answer false and the actions do nothing.
 */
#include "shell/frame/SubdevicePrompts.h"

#include "shell/frame/ModeTabHost.h"

namespace luxa::shell {

namespace {
constexpr int kHomePageIndex = 1;
}

bool MainPagePromptHost::hasBuildContext() const { return !frame_.isNull(); }

bool MainPagePromptHost::isHomePageShown() const {
    return !frame_.isNull() && frame_->mainState().currentIndex() == kHomePageIndex;
}

void MainPagePromptHost::enterLinkModeHome() {
    if (!frame_.isNull()) frame_->mainState().enterLinkModeHome();
}

void MainPagePromptHost::showHomePageAgain() {
    if (!frame_.isNull()) frame_->mainState().onClickTabView("HomePage", true);
}

void MainPagePromptHost::preferSpecialTabOnce() {
    if (frame_.isNull()) return;
    // If the page at index 1 is not a ModeTabHost, the cast gives null and the request is dropped.
    if (auto* home = dynamic_cast<ModeTabHost*>(frame_->topPage(kHomePageIndex))) home->preferSpecialTabOnce();
}

void attachSubdevicePrompts(SerialPortListController& controller, ShellFrame& frame, LanguageState& language,
                            MainPagePromptHost& host) {
    controller.setDialogs(&frame.dialogs(), &language);
    controller.setPromptHost(&host);
}

}  // namespace luxa::shell
