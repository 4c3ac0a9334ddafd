#include "shell/devices/SerialPortListController.h"

#include <algorithm>
#include <exception>

#include "device/colour/ColorOutput.h"
#include "model/ErrorLog.h"
#include "model/GamePreference.h"
#include "model/LinkedGroup.h"
#include "model/PreferencesService.h"
#include "model/store/LightBarUserConfigStore.h"
#include "shell/dialogs/DialogService.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/page/LanguageState.h"
#include "shell/ui/Theme.h"

namespace luxa::shell {

using model::ProductList;
using model::ProductModel;
using model::ProductWirelessManagerModel;

namespace {

constexpr const char* kSpecialModeKey = "SPECIAL_DEVICE_SCENE";

std::vector<std::string> identitiesOf(const ProductList& list) {
    std::vector<std::string> ids;
    ids.reserve(list.size());
    for (const auto& product : list) ids.push_back(product ? product->getIdentityID() : std::string());
    return ids;
}

bool containsIdentity(const ProductList& list, const std::string& identity) {
    return std::any_of(list.begin(), list.end(),
                       [&identity](const auto& product) { return product && product->getIdentityID() == identity; });
}

std::vector<std::shared_ptr<ProductWirelessManagerModel>> managersAmong(const ProductList& list) {
    std::vector<std::shared_ptr<ProductWirelessManagerModel>> managers;
    for (const auto& product : list) {
        if (auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(product)) managers.push_back(manager);
    }
    return managers;
}

void adoptSubdevices(const std::shared_ptr<ProductWirelessManagerModel>& manager) {
    for (auto* list : {&manager->wirelessDeviceList, &manager->findWirelessDeviceList}) {
        for (const auto& subdevice : *list) {
            if (subdevice) subdevice->manager = manager;
        }
    }
}

}  // namespace

SerialPortListController::SerialPortListController(DeviceListServices services)
    : ColorSourceController(kSerialPortListControllerName), services_(std::move(services)) {
    if (services_.workers != nullptr) {
        services_.workers->addWorkerListener(engine::kDeviceCommunicateThread, kSerialPortListControllerName,
                                             [this](const device::WorkerPayload& payload) { onDeviceFindStatus(payload); });
    }
}

void SerialPortListController::addPageListener(const std::string& name, PageListener listener) {
    for (auto& entry : pageListeners_) {
        if (entry.first == name) {
            entry.second = std::move(listener);
            return;
        }
    }
    pageListeners_.emplace_back(name, std::move(listener));
}

void SerialPortListController::removePageListener(const std::string& name) {
    std::erase_if(pageListeners_, [&name](const auto& entry) { return entry.first == name; });
}

bool SerialPortListController::hasPageListener(const std::string& name) const {
    return std::any_of(pageListeners_.begin(), pageListeners_.end(),
                       [&name](const auto& entry) { return entry.first == name; });
}

void SerialPortListController::onDeviceFindStatus(const device::WorkerPayload& message) {
    if (const auto* status = std::get_if<device::DeviceFindStatus>(&message)) onDeviceFindStatus(*status);
}

void SerialPortListController::onDeviceFindStatus(const device::DeviceFindStatus& status) {
    onStatusText(status.status);
    onProductList(status.productModelList);
    notifyWirelessState(status.state);
}

void SerialPortListController::onStatusText(const std::string& text) {
    if (text == statusText_) return;
    statusText_ = text;
    fanOutChange(0);
}

void SerialPortListController::notifyWirelessState(int state) {
    if (state != device::kWirelessStateNone) fanOutChange(state);
}

void SerialPortListController::fanOutChange(int value) {
    fanOut(engine::SourceItem(value));
    // Copy: a listener may register or remove listeners (a page closing itself).
    const auto listeners = pageListeners_;
    for (const auto& [name, listener] : listeners) {
        if (!listener) continue;
        // One failing page must not keep the others from hearing of the change.
        try {
            listener(kSerialPortListControllerName, value);
        } catch (...) {
            model::reportError(std::current_exception(), "page listener " + name);
        }
    }
}

void SerialPortListController::onProductList(const ProductList& list) {
    mergeProducts(list);
    if (identitiesOf(productModelList_) != identitiesOf(list)) {
        productModelList_ = list;
        // The product manager follows before anyone hears of the change, so a
        // listener neither meets a product that has gone nor misses a new one.
        syncProductManager();
        resetSelectionIfGone();
        fanOutChange(0);
    }
    applyLightBarConfigs();
    if (!productModelList_.empty()) promptFoundSubdevices();
}

void SerialPortListController::mergeProducts(const ProductList& list) {
    for (const auto& fresh : list) {
        if (!fresh) continue;
        const std::string id = fresh->getIdentityID();
        for (auto& kept : productModelList_) {
            if (kept && kept->getIdentityID() == id) kept = fresh;
        }
    }
}

void SerialPortListController::resetSelectionIfGone() {
    model::DeviceSelectionState& selection = services_.products.selection();
    if (selection.isLinkage) return;
    const auto current = services_.products.currentProduct();
    if (!current || !containsIdentity(productModelList_, current->getIdentityID())) {
        selection.selectedId = model::kNoDeviceId;
    }
}

void SerialPortListController::syncProductManager() {
    ProductList& products = *services_.products.products;
    for (const auto& product : productModelList_) {
        // Products that stay keep their objects: their mode attributes and
        // running effects survive the report.
        if (product && !containsIdentity(products, product->getIdentityID())) products.push_back(product);
    }
    std::vector<std::string> gone;
    for (const auto& product : products) {
        if (!product) continue;
        const std::string id = product->getIdentityID();
        if (!containsIdentity(productModelList_, id)) gone.push_back(id);
    }
    for (const auto& id : gone) {
        if (services_.effects != nullptr) services_.effects->stopModeEffects(id);
    }
    std::erase_if(products, [this](const auto& product) {
        return !product || !containsIdentity(productModelList_, product->getIdentityID());
    });
}

void SerialPortListController::applyLightBarConfigs() {
    // The wireless lists of the manager's kept objects follow the report.
    for (const auto& fresh : productModelList_) {
        auto freshManager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(fresh);
        if (!freshManager) continue;
        auto keptManager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(
            services_.products.findByIdentity(freshManager->getIdentityID()));
        if (!keptManager || keptManager == freshManager) continue;
        keptManager->wirelessDeviceList = freshManager->wirelessDeviceList;
        if (freshManager->isNeedFindNotify) keptManager->findWirelessDeviceList = freshManager->findWirelessDeviceList;
        // The sub-devices came with the report's copy of their manager, which goes
        // with the next report; the found ones stay here much longer (until the
        // next scan's news). Whoever asks a sub-device for its manager must meet
        // the one the pages work on.
        adoptSubdevices(keptManager);
    }
    for (const auto& product : productModelList_) {
        if (product && product->type == model::kProductTypeZavel) applyLightBarConfig(*product);
    }
}

void SerialPortListController::applyLightBarConfig(ProductModel& product) {
    auto* bar = dynamic_cast<model::LightBarModel*>(&product);
    if (bar == nullptr) return;
    const std::string id = bar->getIdentityID();
    const auto record = services_.lightBars.find(id);
    if (!record) return;
    // The bar should point the way it was mounted; a command goes out only when
    // it does not yet (the next report carries what the device took).
    const auto target = record->isReversal ? model::kReversedLightBarDirection : model::kNormalLightBarDirection;
    if (bar->direction == target && bar->isLeftRightReversal == record->isLeftRightReversal) return;
    bar->direction = target;
    bar->isLeftRightReversal = record->isLeftRightReversal;
    device::ExtraSendCommand command;
    command.targetId = id;
    command.selection = services_.products.selection();
    command.command = device::ExtraSendCommandEnum::lightDirectionAndReversalColor;
    command.otherData = device::LightDirectionData{target, record->isLeftRightReversal};
    services_.deviceThread.sendToDeviceThread(std::move(command));
}

void SerialPortListController::promptFoundSubdevices() {
    if (promptHost_ == nullptr || !promptHost_->hasBuildContext()) return;
    std::vector<std::string> newsSet;
    bool found = false;
    bool tell = false;
    for (const auto& manager : managersAmong(productModelList_)) {
        if (!manager->isNeedFindNotify) continue;
        newsSet.push_back(manager->getIdentityID());
        for (const auto& subdevice : manager->findWirelessDeviceList) {
            if (!subdevice || subdevice->areaIndex != model::kUnassignedArea) continue;
            newsSet.push_back(model::getIdentityIDMac(*subdevice));
            found = true;
            tell = true;
        }
        const int startMode = services_.preferences.getStartModeIndex();
        if (promptHost_->isHomePageShown() && startMode == services_.preferences.modeIndexOf(kSpecialModeKey)) {
            tell = true;
        }
    }
    if (newsSet.empty()) {
        // The news is over; the next scan may prompt again.
        promptedSet_.clear();
        return;
    }
    // The device thread keeps its news flag up for a while and reports every
    // second: ask once per set of news, not once per report.
    if (!tell || newsSet == promptedSet_) return;
    promptedSet_ = std::move(newsSet);
    if (found) {
        showFoundSubdevicesDialog();
    } else {
        showNoSubdevicesDialog();
    }
}

void SerialPortListController::showFoundSubdevicesDialog() {
    // The scan the sub-device page started has its answer.
    services_.products.isScanning = false;
    if (services_.dialogs == nullptr) return;
    DialogService* dialogs = services_.dialogs;
    services_.dialogs->openDialog(buildStandardDialog(
        translate("findSubDevicesNumber"), "",
        {dialogButton(translate("cancel"), theme::kFaintButton, [dialogs] { dialogs->closeAllDialogs(); }),
         dialogButton(translate("goToSetting"), theme::kAccent, [this, dialogs] {
             goToSubdeviceSettings();
             dialogs->closeAllDialogs();
         })}));
}

void SerialPortListController::showNoSubdevicesDialog() {
    // The scan the sub-device page started has its answer.
    services_.products.isScanning = false;
    if (services_.dialogs == nullptr) return;
    DialogService* dialogs = services_.dialogs;
    services_.dialogs->openDialog(
        buildStandardDialog(translate("unFindSubDevicesNumber"), "",
                            {dialogButton(translate("cancel"), theme::kFaintButton,
                                          [dialogs] { dialogs->closeAllDialogs(); })}));
}

void SerialPortListController::goToSubdeviceSettings() {
    const model::ProductManager& products = services_.products;
    const bool linked = products.selection().isLinkage;
    const bool currentIsManager =
        std::dynamic_pointer_cast<ProductWirelessManagerModel>(products.currentProduct()) != nullptr;
    if (promptHost_ != nullptr) {
        // The home page would start in the mode the selection runs (a linked
        // group lit at the start runs sync): the person asked for the setting.
        promptHost_->preferSpecialTabOnce();
        if (linked || !currentIsManager) {
            promptHost_->enterLinkModeHome();
        } else {
            promptHost_->showHomePageAgain();
            if (services_.syncLinkMode) services_.syncLinkMode();
        }
    }
    const auto managers = services_.products.selectedWirelessManagers();
    if (!managers.empty()) services_.products.selectedManagerId = managers.front()->getIdentityID();
    services_.preferences.saveModeIndex(services_.preferences.modeIndexOf(kSpecialModeKey));
}

std::string SerialPortListController::translate(const char* key) const {
    return services_.language != nullptr ? services_.language->translate(key) : std::string(key);
}

}  // namespace luxa::shell
