/*
 * Keeps one list of the sub-devices held by the selected wireless managers and posts the commands
 * that scan, unbind, move and colour them. A visit starts a periodic reload, which pauses while an
 * unbind or an area change is running. A drop is stored in pending_, applied to the managers'
 * lists, posted to the device thread, and ended by an answer, a time-out or a failure. Loading
 * dialogs are held as tickets, where zero means that there is none.
 */
#include "pages/subdevice/SubDeviceAreaPageState.h"

#include <algorithm>
#include <memory>

#include "pages/subdevice/SubdeviceAreas.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/ui/Theme.h"

namespace luxa::pages {

using device::ExtraSendCommand;
using device::ExtraSendCommandEnum;
using model::ProductWirelessManagerModel;
using model::WirelessSubdeviceModel;

SubDeviceAreaPageState::SubDeviceAreaPageState(shell::LanguageState& language, Scheduler& scheduler,
                                               SubDeviceAreaPageServices services)
    : BasePageState("SubDeviceAreaPageState", language, scheduler), services_(services) {}

SubDeviceAreaPageState::~SubDeviceAreaPageState() { dispose(); }

void SubDeviceAreaPageState::onShowPage() {
    if (services_.listeners != nullptr) {
        services_.listeners->addPageListener(kSubDeviceAreaPageName,
                                             [this](const std::string& name, int state) { onAreaChangeResult(name, state); });
    }
    if (services_.colourMode != nullptr) {
        services_.colourMode->setModeKey(kSpecialDeviceSceneKey);
        services_.colourMode->stopCurrentEffects();
    }
    // Worked out once per show; sendAreaDemoColors sends this same set on later refreshes.
    areaDemoColors_ = fillAreaDemoColors(services_.products.currentDeviceId());
    timers().afterReplacing("show", kShowStepDelay, [this] {
        if (isMounted()) {
            reloadAndSendDemoColors();
            refreshIfMounted();
        }
        // If the page is shown again while the refresh is running, the running timer is kept and
        // its rhythm is not restarted.
        if (!refreshTimer_.isActive()) {
            Scheduler& scheduler = timers().scheduler();
            refreshTimer_ = ScopedTimer(scheduler, scheduler.every(kRefreshPeriod, [this] { refreshTick(); }));
        }
    });
}

void SubDeviceAreaPageState::onClosePage() {
    // Nothing of this visit outlives it: no refresh, no answers, and no loading
    // dialog left without the time-out that would have closed it.
    refreshTimer_.reset();
    if (services_.listeners != nullptr) services_.listeners->removePageListener(kSubDeviceAreaPageName);
    closeOwnDialog(scanDialog_);
    closeOwnDialog(unbindDialog_);
    closeOwnDialog(areaDialog_);
    isUnbinding_ = false;
    isChangeAreaing_ = false;
    pending_.reset();
    areaChangeFailCount_ = 0;
}

void SubDeviceAreaPageState::refreshTick() {
    // A reload during an unbind would copy the managers' lists again and could bring back rows
    // that were just taken out of pageList_. During an area change the answer or the time-out does
    // the reload.
    if (!isMounted() || isUnbinding_ || isChangeAreaing_) return;
    reloadAndSendDemoColors();
    refreshIfMounted();
}

void SubDeviceAreaPageState::reloadAndSendDemoColors() {
    reloadSubDeviceLists();
    sendAreaDemoColors();
}

void SubDeviceAreaPageState::reloadSubDeviceLists() {
    // With no manager selected the last list stays on the page instead of being emptied.
    if (!services_.products.hasWirelessManagerSelected()) return;
    // Rebuilt from nothing: for each manager the bound sub-devices come first, then the ones a
    // scan found.
    pageList_.clear();
    forEachSelectedManager([this](ProductWirelessManagerModel& manager) {
        for (const auto& s : manager.wirelessDeviceList)
            if (s) pageList_.push_back(s);
        for (const auto& s : manager.findWirelessDeviceList)
            if (s) pageList_.push_back(s);
    });
}

void SubDeviceAreaPageState::forEachSelectedManager(const std::function<void(ProductWirelessManagerModel&)>& fn) {
    // A copy of the list: `fn` may move sub-devices between a manager's lists.
    for (const auto& manager : services_.products.selectedWirelessManagers()) fn(*manager);
}

void SubDeviceAreaPageState::sendAreaDemoColors() {
    // With the power on, the throttle is not even asked, so the colours go out on each call. With
    // the power off, they go out when the throttle lets this page's name pass, with
    // kPowerOffDemoGapMs as the gap.
    if (!services_.products.isCurrentPowerOn() &&
        !services_.throttle.tryPass(kSubDeviceAreaPageName, kPowerOffDemoGapMs))
        return;
    device::ColorSendRequest request;
    request.sides = areaDemoColors_;
    request.forceOnce = true;
    request.selection = services_.products.selection();
    services_.deviceThread.sendToDeviceThread(std::move(request));
}

void SubDeviceAreaPageState::postCommand(ExtraSendCommandEnum command, std::vector<int> data) {
    ExtraSendCommand extra;
    extra.targetId = services_.products.currentDeviceId();
    extra.selection = services_.products.selection();
    extra.command = command;
    // A command without data leaves otherData as it was constructed rather than setting it to an
    // empty list.
    if (!data.empty()) extra.otherData = std::move(data);
    services_.deviceThread.sendToDeviceThread(std::move(extra));
}

std::uint64_t SubDeviceAreaPageState::showLoading() {
    // Without a dialog host the ticket is 0, which closeOwnDialog takes as nothing to close.
    if (services_.dialogs == nullptr) return 0;
    return services_.dialogs->openDialog(shell::loadingDialogModel(translate("loading"), {}));
}

// Takes the ticket by reference and sets it to 0, so a time-out that comes after the dialog was
// closed asks for nothing a second time.
void SubDeviceAreaPageState::closeOwnDialog(std::uint64_t& ticket) {
    if (services_.dialogs != nullptr && ticket != 0) services_.dialogs->closeDialogOf(ticket);
    ticket = 0;
}

void SubDeviceAreaPageState::scanSubDevices() {
    services_.products.isScanning = true;
    scanDialog_ = showLoading();
    timers().afterReplacing("scanTimeout", kScanTimeout, [this] {
        // A scan prompt that opened meanwhile replaced the loading dialog; it stays.
        if (services_.products.isScanning) closeOwnDialog(scanDialog_);
    });
    postCommand(ExtraSendCommandEnum::wirelessManagerScan);
}

// Empties the page's list right away instead of waiting for a report. isUnbinding_ holds the
// periodic reload back until the time-out, so the rows do not return from lists that still name
// the old sub-devices.
void SubDeviceAreaPageState::unbindAllSubDevices() {
    isUnbinding_ = true;
    unbindDialog_ = showLoading();
    timers().afterReplacing("unbindTimeout", kRefreshPeriod, [this] {
        closeOwnDialog(unbindDialog_);
        isUnbinding_ = false;
    });
    postCommand(ExtraSendCommandEnum::wirelessManagerUnBindAll);
    // Posted after the unbind, so that the list asked for is the one that follows it.
    askForTheBoundList();
    pageList_.clear();
    refreshIfMounted();
}

void SubDeviceAreaPageState::unbindSubDevice(const WirelessSubdeviceModel& subdevice) {
    SubdeviceKey key = SubdeviceKey::of(subdevice);
    // knownAddress looks a sub-device up under the id of a selected manager, so the key gets the
    // id of the manager that holds it now.
    key.managerId = managerIdOf(subdevice);
    const auto address = knownAddress(key);
    if (!address) {
        // The manager cannot address it (yet): say so rather than send zeros.
        showAreaChangeFailedDialog();
        return;
    }
    key.mac = *address;
    isUnbinding_ = true;
    unbindDialog_ = showLoading();
    timers().afterReplacing("unbindTimeout", kRefreshPeriod, [this] {
        closeOwnDialog(unbindDialog_);
        isUnbinding_ = false;
    });
    // The data is the device index followed by the address bytes: index 3 with address 1, 2, 3, 4,
    // 5, 6 gives 3, 1, 2, 3, 4, 5, 6.
    std::vector<int> data{key.deviceIndex};
    data.insert(data.end(), key.mac.begin(), key.mac.end());
    postCommand(ExtraSendCommandEnum::wirelessManagerUnBindOne, std::move(data));
    askForTheBoundList();
    // Compares with the key and not with the parameter, because erasing may release the object
    // that the parameter refers to.
    std::erase_if(pageList_, [&](const auto& s) { return s && s->type == key.type && s->deviceIndex == key.deviceIndex; });
    refreshIfMounted();
}

void SubDeviceAreaPageState::askForTheBoundList() {
    // The device thread leaves out of a scan's news whatever its last device list
    // says is bound, and the manager does not answer an unbind: without a fresh
    // list, a scan soon after an unbind would find nothing until the next poll.
    postCommand(ExtraSendCommandEnum::wirelessManagerQueryDeviceList);
}

std::string SubDeviceAreaPageState::nickname(const WirelessSubdeviceModel& subdevice) const {
    // Without a nickname store the product model's name stands in, so a row still has a text.
    if (services_.nicknames == nullptr) return model::productModelName(subdevice.type);
    return services_.nicknames->subdeviceNickname(subdevice);
}

void SubDeviceAreaPageState::renameSubDevice(const WirelessSubdeviceModel& subdevice) {
    if (services_.dialogs == nullptr) return;
    // Shared between the dialog's text field and the sure button, which reads what was typed when
    // it is pressed.
    auto value = std::make_shared<shell::TextInputValue>();
    value->text = nickname(subdevice);
    // A copy: the row's object may be replaced by a device report while the dialog is open.
    auto target = std::make_shared<WirelessSubdeviceModel>(subdevice);
    std::vector<shell::DialogButtonModel> buttons{
        shell::dialogButton(translate("cancel"), shell::theme::kGrey, dialogOwner_.closer()),
        shell::dialogButton(translate("sure"), shell::theme::kAccent, [this, value, target] {
            // Closing the dialog destroys this button and its captures, the field
            // included: take what is needed first.
            const std::string text = value->text;
            const std::shared_ptr<WirelessSubdeviceModel> subdevice = target;
            SubDeviceAreaPageState* self = this;
            dialogOwner_.close();
            self->saveSubDeviceNickname(*subdevice, text);
        })};
    dialogOwner_.open(shell::textInputDialogModel(value, translate("editSubDeviceNameTitle"),
                                                              translate("editSubDeviceNameHintText"),
                                                              std::move(buttons), [](const std::string&) {}));
}

void SubDeviceAreaPageState::saveSubDeviceNickname(const WirelessSubdeviceModel& subdevice, const std::string& text) {
    if (services_.nicknames == nullptr) return;
    const std::string id = model::subdeviceConfigId(subdevice);
    // An entry already stored is taken as the base, so its other fields survive the rename; a new
    // one starts from create().
    model::SubdeviceConfigFileModel entry =
        services_.nicknames->findSubdevice(id).value_or(model::SubdeviceConfigFileModel::create());
    entry.subdeviceId = id;
    entry.nikeName = text;
    services_.nicknames->upsertSubdevice(entry);
    refreshIfMounted();
}

void SubDeviceAreaPageState::onDragStart(const WirelessSubdeviceModel& subdevice) {
    dragIndex_ = subdevice.deviceIndex;
    refreshIfMounted();
}

void SubDeviceAreaPageState::onDragEnd() {
    // -1 means that nothing is being dragged; the rows compare this value with their own device
    // index.
    dragIndex_ = -1;
    refreshIfMounted();
}

// Records a drop as pending_ and tries to send it at once. If it goes out, the page waits for the
// answer under a loading dialog. If just the address is missing, it waits under the same dialog
// and tries again. Otherwise the change fails right here, before a dialog or a time-out was
// started.
void SubDeviceAreaPageState::changeSubDeviceArea(const WirelessSubdeviceModel& subdevice, int area) {
    // A drop on the area it already has sends nothing and shows no dialog.
    if (subdevice.areaIndex == area) return;
    PendingAreaChange change;
    change.key = SubdeviceKey::of(subdevice);
    change.key.managerId = managerIdOf(subdevice);
    change.identityMac = model::getIdentityIDMac(subdevice);
    // Without an area: one the scan found, or one bound earlier and never placed.
    // Both wait in the new-devices row; a bound one is moved as a bound one, by
    // its index and address.
    change.wasUnassigned = subdevice.areaIndex == model::kUnassignedArea &&
                           (isFound(change.key.managerId, change.identityMac) || !isBound(change.key));
    change.areaIndex = area;
    pending_ = change;
    // The count belongs to one drop, so failures of an earlier one do not use up its retries.
    areaChangeFailCount_ = 0;
    const bool sent = applyAreaChange(*pending_);
    if (!sent && !awaitsAddress(*pending_)) {
        failAreaChange();
        return;
    }
    isChangeAreaing_ = true;
    // Numbers the drops so that a time-out can tell whether it still belongs to the current one.
    // The number wraps to 0: if kDialogIndexWrap were 100, then 98 would become 99, and 99 would
    // become 0.
    recordDialogIndex_ = (recordDialogIndex_ + 1) >= kDialogIndexWrap ? 0 : recordDialogIndex_ + 1;
    const int kept = recordDialogIndex_;
    areaDialog_ = showLoading();
    timers().afterReplacing("areaTimeout", kAreaChangeTimeout, [this, kept] {
        // Does nothing when the change has already ended or when a newer drop has taken another
        // number.
        if (!isChangeAreaing_ || recordDialogIndex_ != kept) return;
        // Read before pending_ is reset, because the sent flag is lost with it.
        const bool neverSent = pending_ && !pending_->sent;
        isChangeAreaing_ = false;
        areaChangeFailCount_ = 0;
        pending_.reset();
        closeOwnDialog(areaDialog_);
        // The manager never told the address: nothing was placed, say so.
        if (neverSent) showAreaChangeFailedDialog();
        reloadAndSendDemoColors();
        refreshIfMounted();
    });
    // The tries run within the time-out set above: it clears isChangeAreaing_, and the next try
    // then gives up.
    if (!sent) retryWhenTheAddressIsKnown();
}

bool SubDeviceAreaPageState::awaitsAddress(const PendingAreaChange& change) {
    // A bound sub-device's address comes from the manager some time after its
    // index: a drop in between waits for it under the loading dialog.
    return !change.wasUnassigned && isBound(change.key) && !knownAddress(change.key);
}

// Makes one try after kAddressRetry and sets itself up again while the address is still missing.
// It stops when the change was sent or has ended. If the change can neither be sent nor wait, for
// example because the sub-device has left the bound list, it counts as failed.
void SubDeviceAreaPageState::retryWhenTheAddressIsKnown() {
    timers().afterReplacing("addressWait", kAddressRetry, [this] {
        if (!pending_ || !isChangeAreaing_ || pending_->sent) return;
        if (applyAreaChange(*pending_)) return;
        if (awaitsAddress(*pending_)) {
            retryWhenTheAddressIsKnown();
            return;
        }
        // Closed here first, because failAreaChange sets the ticket to 0 without closing the
        // dialog behind it.
        closeOwnDialog(areaDialog_);
        failAreaChange();
    });
}

std::string SubDeviceAreaPageState::managerIdOf(const WirelessSubdeviceModel& subdevice) {
    // The selected manager whose lists hold it: the sub-device's own link to its
    // manager may name a report's copy that is gone by now.
    const std::string identityMac = model::getIdentityIDMac(subdevice);
    std::string id;
    forEachSelectedManager([&](ProductWirelessManagerModel& manager) {
        // The walk over the managers cannot be stopped from inside, so once one has matched, the
        // others are passed over and the first match stands.
        if (!id.empty()) return;
        // Bound sub-devices are matched by type and index, found ones by their identity, the same
        // way isBound and isFound do it.
        const bool bound = std::any_of(manager.wirelessDeviceList.begin(), manager.wirelessDeviceList.end(),
                                       [&](const auto& s) { return s && sameSubdevice(*s, subdevice); });
        const bool found =
            std::any_of(manager.findWirelessDeviceList.begin(), manager.findWirelessDeviceList.end(),
                        [&](const auto& s) { return s && model::getIdentityIDMac(*s) == identityMac; });
        if (bound || found) id = manager.getIdentityID();
    });
    // Falls back on the sub-device's own link when no selected manager holds it. If that manager
    // is gone too, the id stays empty.
    if (id.empty()) {
        if (auto parent = subdevice.manager.lock()) id = parent->getIdentityID();
    }
    return id;
}

bool SubDeviceAreaPageState::isBound(const SubdeviceKey& key) {
    bool bound = false;
    forEachSelectedManager([&](ProductWirelessManagerModel& manager) {
        // The manager is compared first, because type and index alone do not tell apart two
        // sub-devices that sit under different managers with the same index.
        if (bound || manager.getIdentityID() != key.managerId) return;
        bound = std::any_of(manager.wirelessDeviceList.begin(), manager.wirelessDeviceList.end(), [&](const auto& s) {
            return s && s->type == key.type && s->deviceIndex == key.deviceIndex;
        });
    });
    return bound;
}

bool SubDeviceAreaPageState::isFound(const std::string& managerId, const std::string& identityMac) {
    bool found = false;
    forEachSelectedManager([&](ProductWirelessManagerModel& manager) {
        if (found || manager.getIdentityID() != managerId) return;
        found = std::any_of(manager.findWirelessDeviceList.begin(), manager.findWirelessDeviceList.end(),
                            [&](const auto& s) { return s && model::getIdentityIDMac(*s) == identityMac; });
    });
    return found;
}

// An address counts as known with exactly six bytes of which at least one is not zero: 0, 0, 0, 0,
// 0, 1 passes, while six zeros or a list of five bytes do not.
bool SubDeviceAreaPageState::isKnownAddress(const std::vector<int>& mac) {
    return mac.size() == 6 && std::any_of(mac.begin(), mac.end(), [](int byte) { return byte != 0; });
}

bool SubDeviceAreaPageState::sameSubdevice(const WirelessSubdeviceModel& a, const WirelessSubdeviceModel& b) {
    return a.type == b.type && a.deviceIndex == b.deviceIndex;
}

std::optional<std::vector<int>> SubDeviceAreaPageState::knownAddress(const SubdeviceKey& key) {
    // What the latest report says (the device thread learns a bound sub-device's
    // address some time after its index); the page's own copy may be older.
    std::optional<std::vector<int>> address;
    forEachSelectedManager([&](ProductWirelessManagerModel& manager) {
        if (address || manager.getIdentityID() != key.managerId) return;
        for (const auto& s : manager.wirelessDeviceList) {
            // An entry that matches but has no address yet is passed over, so the result can still
            // come from the key below.
            if (s && s->type == key.type && s->deviceIndex == key.deviceIndex && hasNonZeroAddress(*s)) {
                address = s->mac;
                return;
            }
        }
    });
    if (address) return address;
    // A sub-device the scan found came with its address.
    if (isKnownAddress(key.mac)) return key.mac;
    return std::nullopt;
}

// Applies the change to the local lists and then posts it; true means that the command was handed
// over. The change is taken by reference because the address, wasUnassigned and sent are updated
// in it, and both a retry and onAreaChangeResult rely on them. On false, no command has been
// posted.
bool SubDeviceAreaPageState::applyAreaChange(PendingAreaChange& change) {
    // Never a command to address 00 00 00 00 00 00: that reaches no lamp.
    if (change.wasUnassigned) {
        if (!isKnownAddress(change.key.mac)) return false;
    } else {
        const auto address = knownAddress(change.key);
        if (!address) return false;
        change.key.mac = *address;
    }
    // Fails when a sub-device found by the scan is no longer in its manager's found list, for
    // example after a new report.
    if (!assignSubDeviceArea(change)) return false;
    // It now sits among the bound ones; a retry finds it there.
    change.wasUnassigned = false;
    reloadSubDeviceLists();
    // The data is the device index, the new area and the address bytes: index 2 moved to area 4
    // gives 2, 4 and then the address.
    std::vector<int> data{change.key.deviceIndex, change.areaIndex};
    data.insert(data.end(), change.key.mac.begin(), change.key.mac.end());
    postCommand(ExtraSendCommandEnum::wirelessManagerChangeAreaIndex, std::move(data));
    // From here on onAreaChangeResult accepts an answer for this change, and the address retry
    // stops.
    change.sent = true;
    timers().after(kDemoAfterChange, [this] { sendAreaDemoColors(); });
    return true;
}

// Sets the new area in the managers' lists. A bound sub-device is changed where it stands, and the
// result is true even if no entry matches, so the command still goes out. A found one also moves
// to the bound list, and the result is false when it cannot be located.
bool SubDeviceAreaPageState::assignSubDeviceArea(const PendingAreaChange& change) {
    if (!change.wasUnassigned) {
        forEachSelectedManager([&](ProductWirelessManagerModel& manager) {
            if (manager.getIdentityID() != change.key.managerId) return;
            auto& bound = manager.wirelessDeviceList;
            auto found = std::find_if(bound.begin(), bound.end(), [&](const auto& s) {
                return s && s->type == change.key.type && s->deviceIndex == change.key.deviceIndex;
            });
            if (found != bound.end()) (*found)->areaIndex = change.areaIndex;
        });
        return true;
    }
    bool assigned = false;
    if (!services_.products.hasWirelessManagerSelected()) return false;
    forEachSelectedManager([&](ProductWirelessManagerModel& manager) {
        if (assigned || manager.getIdentityID() != change.key.managerId) return;
        auto& found = manager.findWirelessDeviceList;
        auto entry = std::find_if(found.begin(), found.end(),
                                  [&](const auto& s) { return s && model::getIdentityIDMac(*s) == change.identityMac; });
        if (entry == found.end()) return;
        // Taken out before the erase, which makes the iterator invalid.
        auto subdevice = *entry;
        subdevice->areaIndex = change.areaIndex;
        // Moved rather than copied: pageList_ joins both lists and would otherwise hold the
        // sub-device twice.
        found.erase(entry);
        manager.wirelessDeviceList.push_back(subdevice);
        assigned = true;
    });
    if (assigned) {
        // The move above was made on this side alone, so the manager is asked for its own list,
        // and a separate later step reloads the page from what is then known.
        timers().after(kQueryAfterAssign, [this] { postCommand(ExtraSendCommandEnum::wirelessManagerQueryDeviceList); });
        timers().after(kReloadAfterAssign, [this] {
            reloadAndSendDemoColors();
            refreshIfMounted();
        });
    }
    return assigned;
}

// Takes the answer to a posted area change: 1 ends it as done, 2 counts as a failure and may send
// it again, and other values are ignored while the change keeps waiting.
void SubDeviceAreaPageState::onAreaChangeResult(const std::string& listenerName, int state) {
    (void)listenerName;
    // An answer with no change waiting, or while the waiting one has not gone
    // out yet (its address is still unknown), is someone else's or a late one.
    if (!pending_ || !isChangeAreaing_ || !pending_->sent) return;
    if (state == 1) {
        isChangeAreaing_ = false;
        areaChangeFailCount_ = 0;
        pending_.reset();
        // The loading dialog stays up for one more refresh period and closes together with the
        // reload. The drop's own time-out does nothing in between, because isChangeAreaing_ is
        // already false.
        timers().afterReplacing("areaDone", kRefreshPeriod, [this] {
            closeOwnDialog(areaDialog_);
            if (isMounted()) {
                reloadAndSendDemoColors();
                refreshIfMounted();
            }
        });
        return;
    }
    if (state != 2) return;
    // If kMaxFailuresInRow were 3, the first and second failures would send the change again and
    // the third would end it. A retry that cannot be sent ends it at once.
    ++areaChangeFailCount_;
    if (areaChangeFailCount_ < kMaxFailuresInRow) {
        // The retry runs under the drop's dialog and time-out, still busy.
        if (applyAreaChange(*pending_)) return;
    }
    failAreaChange();
}

// Clears the state of the change before the dialog opens, so the periodic reload can run again and
// a late answer finds nothing waiting.
void SubDeviceAreaPageState::failAreaChange() {
    isChangeAreaing_ = false;
    areaChangeFailCount_ = 0;
    pending_.reset();
    areaDialog_ = 0;  // the failure dialog replaces it
    showAreaChangeFailedDialog();
}

void SubDeviceAreaPageState::showAreaLimitDialog() {
    // The number is joined directly to the translated text, so that text has to end where a number
    // can follow.
    dialogOwner_.open(shell::dialogModel(translate("limitNumTip") + std::to_string(kAreaCapacity),
                                         {shell::dialogButton(translate("cancel"), shell::theme::kAccent,
                                                              dialogOwner_.closer())}));
}

void SubDeviceAreaPageState::showAreaChangeFailedDialog() {
    // Timers and answers can lead here, so the dialog is held back when the page is not mounted.
    if (!isMounted()) return;
    dialogOwner_.open(shell::dialogModel(
        translate("wirelessFailSetting"),
        {shell::dialogButton(translate("cancel"), shell::theme::kAccent, dialogOwner_.closer())}));
}

}  // namespace luxa::pages
