#pragma once
// The main thread's end of the device thread's report.
//
// Once a second the device thread sends a DeviceFindStatus. The controller keeps
// the status text and the device list (productModelList) the pages show, merges
// the list into the ProductManager without losing the state of devices that stay
// (their mode attributes and running effects), stops the effects of devices that
// leave, drops the selection when its device is gone, re-applies each light
// bar's stored direction and colour reversal, and asks the user what to do when a
// scan of a wireless manager has found sub-devices.
//
// Every change (status text, device list, wireless state) is fanned out: first
// to the mode controllers added to it, then to every page listener with
// ("SerialPortListController", value), value 0 for a list or status change, 1 or
// 2 for a confirmed or failed area change. By then the ProductManager already
// holds the new list, so a listener never sees a vanished product.
//
// Main thread only. Made once by the start sequence; lives for the whole run.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/DeviceFindStatus.h"
#include "device/WorkerMessage.h"
#include "engine/controllers/ModeController.h"
#include "model/ProductManager.h"
#include "model/ProductModel.h"
#include "shell/page/PageListenerHub.h"

namespace luxa::model {
class PreferencesService;
class LightBarUserConfigStore;
}  // namespace luxa::model
namespace luxa::device {
class DeviceThreadClient;
}  // namespace luxa::device

namespace luxa::shell {

class DialogService;
class LanguageState;

inline constexpr const char* kSerialPortListControllerName = "SerialPortListController";

// Page listener names in use.
inline constexpr const char* kMainPageListener = "MainPage";
inline constexpr const char* kSelectProductPageListener = "SelectProductPage";
inline constexpr const char* kSubDeviceAreaPageListener = "SubDeviceAreaPage";

// What the sub-device prompt needs from the main page. The main page makes it
// and hands it over with setPromptHost once it exists.
class SubdevicePromptHost {
public:
    virtual ~SubdevicePromptHost() = default;
    // The main page has been built at least once (dialogs have somewhere to show).
    virtual bool hasBuildContext() const = 0;
    // The main page shows the home page.
    virtual bool isHomePageShown() const = 0;
    // Drive every device as the linked group and open the home page.
    virtual void enterLinkModeHome() = 0;
    // Open the home page again for the current product (onClickTabView("HomePage", true)).
    virtual void showHomePageAgain() = 0;
    // The home page's next choice of its tab opens the special tab.
    virtual void preferSpecialTabOnce() = 0;
};

// Everything the controller is built over. All references must outlive it;
// the pointers may be null (tests, screens) and then that part does nothing.
struct DeviceListServices {
    model::ProductManager& products;
    model::PreferencesService& preferences;
    model::LightBarUserConfigStore& lightBars;
    device::DeviceThreadClient& deviceThread;  // light-bar direction commands
    engine::WorkerControl* workers = nullptr;  // the device thread's reports
    engine::RunningEffects* effects = nullptr;  // stopped for products that leave
    DialogService* dialogs = nullptr;           // the sub-device prompts
    LanguageState* language = nullptr;          // the prompts' texts
    // Follows a change of the linked state (the mode controller registry's).
    std::function<void()> syncLinkMode;
};

class SerialPortListController final : public engine::ColorSourceController, public PageListenerHub {
public:
    // (listener name, value): value 0 the status or the list changed, 1 an area
    // change was confirmed, 2 it failed.
    using PageListener = PageListenerHub::Listener;

    // Registers itself as the listener "SerialPortListController" of the device
    // thread when services.workers is set.
    explicit SerialPortListController(DeviceListServices services);

    // A listener under a name that is present replaces it.
    void addPageListener(const std::string& name, PageListener listener) override;
    void removePageListener(const std::string& name) override;
    bool hasPageListener(const std::string& name) const;

    // Null until the main page hands its host over.
    void setPromptHost(SubdevicePromptHost* host) { promptHost_ = host; }
    // The prompts' dialogs and texts, once the window's frame exists.
    void setDialogs(DialogService* dialogs, LanguageState* language) {
        services_.dialogs = dialogs;
        services_.language = language;
    }

    // The devices of the latest report, in report order.
    const model::ProductList& productModelList() const { return productModelList_; }
    // "" or "usbOccupy" (a translation key).
    const std::string& statusText() const { return statusText_; }

    // Every message of the device thread; anything but a DeviceFindStatus is ignored.
    void onDeviceFindStatus(const device::WorkerPayload& message);
    void onDeviceFindStatus(const device::DeviceFindStatus& status);
    void onStatusText(const std::string& text);
    void onProductList(const model::ProductList& list);
    void notifyWirelessState(int state);

    // The "goToSetting" action of the found-sub-devices prompt: the home page
    // with the special tab for the first selected manager.
    void goToSubdeviceSettings();

private:
    void fanOutChange(int value);
    void mergeProducts(const model::ProductList& list);
    void resetSelectionIfGone();
    void syncProductManager();
    void applyLightBarConfigs();
    void applyLightBarConfig(model::ProductModel& product);
    void promptFoundSubdevices();
    void showFoundSubdevicesDialog();
    void showNoSubdevicesDialog();
    std::string translate(const char* key) const;

    DeviceListServices services_;
    model::ProductList productModelList_;
    std::string statusText_;
    SubdevicePromptHost* promptHost_ = nullptr;
    std::vector<std::pair<std::string, PageListener>> pageListeners_;
    // What the last prompt was about (managers with news and the sub-devices they
    // found); empty while no manager has news. A prompt opens once per new set.
    std::vector<std::string> promptedSet_;
};

}  // namespace luxa::shell
