/*
 * Resolves the current selection to products, attributes, LED counts and power state. Most queries
 * branch on the selection's isLinkage flag: when set they answer from linkedGroup, otherwise they
 * search the product list for selectedId. Nothing is cached, so a changed selection or list shows
 * in the next call.
 */
#include "model/ProductManager.h"

namespace luxa::model {

DeviceSelectionState& DeviceSelectionState::instance() {
    thread_local DeviceSelectionState state;
    return state;
}

ProductManager& ProductManager::instance() {
    // Each thread gets a separate manager and selection. The selection is constructed first and
    // therefore destroyed last, so the manager's reference holds until the thread ends.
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
        // Both owners now share one list object, so products must be changed in place; assigning a
        // new list to the manager would leave the group with the old one.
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

std::vector<std::shared_ptr<ProductWirelessManagerModel>> ProductManager::selectedWirelessManagers() const {
    std::vector<std::shared_ptr<ProductWirelessManagerModel>> managers;
    auto collect = [&managers](const std::shared_ptr<ProductModel>& product) {
        // Casting a null pointer gives null, so a missing current product and empty list entries
        // drop out here.
        if (auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(product)) {
            managers.push_back(std::move(manager));
        }
    };
    if (!selection_.isLinkage) {
        collect(currentProduct());
    } else if (linkedGroup && linkedGroup->devices) {
        for (const auto& device : *linkedGroup->devices) collect(device);
    }
    return managers;
}

bool ProductManager::hasWirelessManagerSelected() const { return !selectedWirelessManagers().empty(); }

bool ProductManager::isCurrentPowerOn() const {
    if (selection_.isLinkage) return linkedGroup ? linkedGroup->isOn : true;
    const auto product = currentProduct();
    return product ? product->isOn : true;
}

bool hasSameMac(const WirelessSubdeviceModel& subdevice, const std::vector<int>& mac) {
    // Order and length count: {1, 2} matches neither {2, 1} nor {1, 2, 0}.
    return subdevice.mac == mac;
}

}  // namespace luxa::model
