// The scan prompts in the program's main frame, offscreen: the device list
// controller wired to the frame the way the program wires it opens the
// found-sub-devices prompt over the window, and its "goToSetting" opens the home
// page on the special tab's stored mode.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "FakeScheduler.h"
#include "OffscreenApp.h"
#include "TempDir.h"
#include "device/DeviceFindStatus.h"
#include "device/colour/ColorOutput.h"
#include "model/ConfigStores.h"
#include "model/KeyedThrottle.h"
#include "model/ProductManager.h"
#include "pages/ProgramPages.h"
#include "shell/controls/ActionThrottle.h"
#include "shell/devices/SerialPortListController.h"
#include "shell/frame/ShellFrame.h"
#include "shell/frame/SubdevicePrompts.h"
#include "shell/titlebar/TitleBarActions.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

// The title bar and frame need a window to act on, but this test checks none of those actions, so
// each does nothing.
struct NoWindow final : WindowActions {
    void hideWindow() override {}
    void minimiseWindow() override {}
    void showMainWindow() override {}
    desktop::Point windowPosition() override { return {0, 0}; }
    void moveWindow(double, double) override {}
    void exitApp() override {}
};

struct NoDeviceThread final : device::DeviceThreadClient {
    void sendToDeviceThread(device::MainSendPayload) override {}
};

// Goes by visibility as well as object name, since a child widget can exist without being shown.
// An empty string means that no dialog title is visible, which the test uses to see that the
// prompt has gone.
std::string shownDialogTitle(QWidget& frame) {
    for (auto* label : frame.findChildren<QLabel*>("DialogTitle"))
        if (label->isVisible()) return label->text().toStdString();
    return {};
}

// Returns the first visible button with exactly this text, or null. Qt reports a child as visible
// only when its ancestors are shown too, so the frame must be shown before this can find anything.
QPushButton* shownButton(QWidget& frame, const QString& text) {
    for (auto* button : frame.findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == text) return button;
    return nullptr;
}

TEST(SubdevicePromptWidget, AScanThatFoundSubdevicesPromptsOverTheWindowAndGoToSettingOpensTheHomePage) {
    // Comes first because Qt needs its application object before any widget is built.
    luxa::test::offscreenApp();
    pages::registerProgramPages();
    luxa::test::TempDir dir;
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "assets");
    model::ConfigStores stores{model::ConfigFolders{dir / "user", dir / "assets"}};
    FakeScheduler clock;
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    model::KeyedThrottle keyed{clock};
    ActionThrottle throttle{keyed};
    // The texts looked up below are the ones for this language index.
    LanguageState language{1};
    NoWindow window;
    NoDeviceThread deviceThread;
    TitleBarActions actions{stores.preferences(), nullptr, window, throttle};
    SerialPortListController controller{DeviceListServices{products, stores.preferences(),
                                                           stores.lightBarUserConfigStore(), deviceThread, nullptr,
                                                           nullptr, nullptr, nullptr, {}}};
    ShellFrame frame(ShellServices{clock, language, products, actions, window});
    frame.resize(1280, 720);
    frame.show();
    MainPagePromptHost host(frame);
    attachSubdevicePrompts(controller, frame, language, host);

    // The manager, chosen, answers a scan the sub-device page asked for.
    auto manager = std::make_shared<model::ProductWirelessManagerModel>();
    manager->type = model::kProductTypeWirelessManager;
    manager->name = model::productModelName(manager->type);
    manager->port = "ttyUSB0";
    // The first status carries the manager with no found lights, so it is a known product before
    // it is selected and before the scan result arrives.
    controller.onDeviceFindStatus(device::DeviceFindStatus{"", device::copyProductList({manager}), 0});
    selection.selectedId = manager->getIdentityID();
    // Set by hand in place of the page that would start the scan; the result below is expected to
    // clear it.
    products.isScanning = true;
    auto found = std::make_shared<model::K8RSubdeviceModel>();
    found->deviceIndex = 2;
    found->mac = {1, 2, 3, 4, 5, 6};
    manager->findWirelessDeviceList = {found};
    // The second status differs from the first by the found light and this flag.
    manager->isNeedFindNotify = true;
    controller.onDeviceFindStatus(device::DeviceFindStatus{"", device::copyProductList({manager}), 0});
    // Gives work scheduled on the clock time to run before the dialog is looked for.
    clock.advance(200ms);

    EXPECT_EQ(shownDialogTitle(frame), "Discovering new light");
    EXPECT_FALSE(products.isScanning);
    QPushButton* go = shownButton(frame, "Go to Setting");
    // ASSERT and not EXPECT, because the click below needs a real button.
    ASSERT_NE(go, nullptr);
    QTest::mouseClick(go, Qt::LeftButton);
    clock.advance(200ms);
    EXPECT_EQ(shownDialogTitle(frame), "");
    EXPECT_EQ(frame.shownIndex(), 1) << "the home page";
    EXPECT_EQ(stores.preferences().getStartModeIndex(), 7) << "whose tab is then the special one";
    // The manager that was scanned ends up as the selected one, so the page opens on the device
    // the prompt was about.
    EXPECT_EQ(products.selectedManagerId, manager->getIdentityID());
    stores.flush();
}

}  // namespace
}  // namespace luxa::shell
