#include "model/ProductManager.h"

namespace luxa::model {

DeviceSelectionState& DeviceSelectionState::instance() {
    thread_local DeviceSelectionState state;
    return state;
}

ProductManager& ProductManager::instance() {
    thread_local ProductManager manager(DeviceSelectionState::instance());
    return manager;
}

std::shared_ptr<ProductModel> ProductManager::findByIdentity(const std::string& identity) const {
    for (const auto& product : *products) {
        if (product && product->getIdentityID() == identity) return product;
    }
    return nullptr;
}

std::shared_ptr<ProductModel> ProductManager::currentProduct() const {
    return findByIdentity(selection_.selectedId);
}

std::string ProductManager::currentDeviceId() const {
    return selection_.isLinkage ? std::string(kLinkedGroupId) : selection_.selectedId;
}

ModeAttribute* ProductManager::currentModeAttribute() const {
    if (selection_.isLinkage) return linkedGroup ? &linkedGroup->modeAttribute : nullptr;
    const auto product = currentProduct();
    return product ? &product->modeAttribute : nullptr;
}

LinkedGroup& ProductManager::enterLinkedGroup(std::shared_ptr<ProductList> devices) {
    if (!linkedGroup) {
        linkedGroup = std::make_shared<LinkedGroup>();
        if (devices) linkedGroup->devices = std::move(devices);
    }
    selection_.isLinkage = true;
    return *linkedGroup;
}

int ProductManager::ledCount(const std::string& identity) const {
    if (selection_.isLinkage) return linkedGroup ? LinkedGroup::kLedCount : 0;
    const auto product = findByIdentity(identity);
    return product ? product->ledCount : 0;
}

bool ProductManager::hasWirelessManagerSelected() const {
    auto isManager = [](const std::shared_ptr<ProductModel>& product) {
        return dynamic_cast<const ProductWirelessManagerModel*>(product.get()) != nullptr;
    };
    if (selection_.isLinkage) {
        if (!linkedGroup) return false;
        for (const auto& device : *linkedGroup->devices) {
            if (isManager(device)) return true;
        }
        return false;
    }
    return isManager(currentProduct());
}

bool ProductManager::isCurrentPowerOn() const {
    if (selection_.isLinkage) return linkedGroup ? linkedGroup->isOn : true;
    const auto product = currentProduct();
    return product ? product->isOn : true;
}

bool hasSameMac(const WirelessSubdeviceModel& subdevice, const std::vector<int>& mac) {
    return subdevice.mac == mac;
}

}  // namespace luxa::model
