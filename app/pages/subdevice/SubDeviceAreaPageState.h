#pragma once
// The sub-device area page's rules: which sub-devices it lists, the demonstration
// colours per area, and the wireless manager commands (scan, unbind, rename,
// area change) with their loading dialogs, answers and time-outs.
//
// Busy states are independent: scanning (until a scan prompt opens), unbinding
// (4500 ms from the tap) and an area change (from the drop until its answer or
// 8000 ms). A time-out closes only the dialog its own operation opened. An answer
// from the manager counts only while an area change is pending; one failure
// re-sends the change once under the drop's dialog and time-out, a second one in
// a row shows the failure dialog.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/colour/ColorOutput.h"
#include "model/KeyedThrottle.h"
#include "model/ProductManager.h"
#include "model/SideColorSet.h"
#include "model/store/SubdeviceConfigStore.h"
#include "pages/subdevice/SpecialPagePorts.h"
#include "pages/subdevice/SubDeviceAreaViewState.h"
#include "pages/subdevice/SubdeviceAreas.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

inline constexpr const char* kSubDeviceAreaPageName = "SubDeviceAreaPage";

struct SubDeviceAreaPageServices {
    model::ProductManager& products;
    device::DeviceThreadClient& deviceThread;
    model::KeyedThrottle& throttle;
    model::SubdeviceConfigStore* nicknames = nullptr;
    shell::DialogService* dialogs = nullptr;
    SpecialModeControl* colourMode = nullptr;
    PageListenerHub* listeners = nullptr;
};

class SubDeviceAreaPageState : public shell::BasePageState {
public:
    using SubdeviceList = SubDeviceAreaViewState::SubdeviceList;

    static constexpr Millis kShowStepDelay{350};
    static constexpr Millis kRefreshPeriod{4500};
    static constexpr Millis kScanTimeout{8000};
    static constexpr Millis kAreaChangeTimeout{8000};
    // How often a drop that waits for the manager to tell an address looks again.
    static constexpr Millis kAddressRetry{250};
    static constexpr Millis kDemoAfterChange{1000};
    static constexpr Millis kQueryAfterAssign{100};
    static constexpr Millis kReloadAfterAssign{120};
    static constexpr int kPowerOffDemoGapMs = 20;
    static constexpr int kMaxFailuresInRow = 2;
    static constexpr int kDialogIndexWrap = 9999;

    SubDeviceAreaPageState(shell::LanguageState& language, Scheduler& scheduler, SubDeviceAreaPageServices services);
    ~SubDeviceAreaPageState() override;

    // The page's controls.
    void scanSubDevices();
    void unbindAllSubDevices();
    void unbindSubDevice(const model::WirelessSubdeviceModel& subdevice);
    void renameSubDevice(const model::WirelessSubdeviceModel& subdevice);
    void saveSubDeviceNickname(const model::WirelessSubdeviceModel& subdevice, const std::string& text);

    // The area view's callbacks.
    void onDragStart(const model::WirelessSubdeviceModel& subdevice);
    void onDragEnd();
    void changeSubDeviceArea(const model::WirelessSubdeviceModel& subdevice, int area);
    // A drop on a full area: says how many an area takes.
    void showAreaLimitDialog();

    // The device list controller's answer to an area change: 1 done, 2 failed.
    void onAreaChangeResult(const std::string& listenerName, int state);

    void reloadSubDeviceLists();
    void sendAreaDemoColors();

    const SubdeviceList& pageList() const { return pageList_; }
    const model::SideColorSet& areaDemoColors() const { return areaDemoColors_; }
    int dragIndex() const { return dragIndex_; }
    bool isUnbinding() const { return isUnbinding_; }
    bool isChangeAreaing() const { return isChangeAreaing_; }
    bool hasPendingAreaChange() const { return pending_.has_value(); }
    bool hasRefreshTimer() const { return refreshTimer_.isActive(); }
    std::string nickname(const model::WirelessSubdeviceModel& subdevice) const;
    std::string translate(const std::string& key) { return language().translate(key); }
    SubDeviceAreaViewState& viewState() { return viewState_; }

protected:
    void onShowPage() override;
    void onClosePage() override;

private:
    struct PendingAreaChange {
        SubdeviceKey key;
        bool wasUnassigned = false;
        std::string identityMac;
        int areaIndex = 0;
        // The change-area command has gone to the manager.
        bool sent = false;
    };

    void reloadAndSendDemoColors();
    void refreshTick();
    // Assigns and sends; false when an unassigned sub-device is no longer among
    // its manager's found ones (there is nothing the manager could place).
    bool applyAreaChange(PendingAreaChange& change);
    bool assignSubDeviceArea(const PendingAreaChange& change);
    // The identity of the selected manager that lists the sub-device.
    std::string managerIdOf(const model::WirelessSubdeviceModel& subdevice);
    static bool isKnownAddress(const std::vector<int>& mac);
    static bool sameSubdevice(const model::WirelessSubdeviceModel& a, const model::WirelessSubdeviceModel& b);
    // The sub-device's address as last reported, or the one it was found with;
    // none while nobody knows it.
    std::optional<std::vector<int>> knownAddress(const SubdeviceKey& key);
    // Whether the manager the key names lists it among its bound sub-devices (by
    // index), or among the ones its scan found (by index and address).
    bool isBound(const SubdeviceKey& key);
    bool isFound(const std::string& managerId, const std::string& identityMac);
    bool awaitsAddress(const PendingAreaChange& change);
    void retryWhenTheAddressIsKnown();
    void failAreaChange();
    void showAreaChangeFailedDialog();
    void postCommand(device::ExtraSendCommandEnum command, std::vector<int> data = {});
    // Asks the selected managers for their bound sub-devices again.
    void askForTheBoundList();
    std::uint64_t showLoading();
    void closeOwnDialog(std::uint64_t& ticket);
    void forEachSelectedManager(const std::function<void(model::ProductWirelessManagerModel&)>& fn);

    SubDeviceAreaPageServices services_;
    SubDeviceAreaViewState viewState_{kAreaCapacity};
    SubdeviceList pageList_;
    model::SideColorSet areaDemoColors_{model::kNoDeviceId};
    int dragIndex_ = -1;
    ScopedTimer refreshTimer_;
    bool isUnbinding_ = false;
    bool isChangeAreaing_ = false;
    std::optional<PendingAreaChange> pending_;
    int areaChangeFailCount_ = 0;
    int recordDialogIndex_ = 0;
    std::uint64_t scanDialog_ = 0;
    std::uint64_t unbindDialog_ = 0;
    std::uint64_t areaDialog_ = 0;
    // The dialogs whose buttons call into this state close with it.
    shell::DialogOwner dialogOwner_{services_.dialogs};
};

}  // namespace luxa::pages
