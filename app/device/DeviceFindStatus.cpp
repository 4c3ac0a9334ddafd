/*
 * Rebuilds products as separate objects for a report. copyProductList walks the list, copyProduct
 * finds the class to rebuild by casting, and a manager's two sub-device lists go through
 * copySubdevices with the new manager as their owner. Null entries are left out, so a copied list
 * can be shorter than its source.
 */
#include "device/DeviceFindStatus.h"

namespace luxa::device {
namespace {

using namespace model;

std::shared_ptr<WirelessSubdeviceModel> copySubdevice(const WirelessSubdeviceModel& sub,
                                                      const std::shared_ptr<ProductWirelessManagerModel>& manager) {
    std::shared_ptr<WirelessSubdeviceModel> copy;
    // The derived classes are tested before the plain fallback, which would cut off their own
    // fields.
    if (const auto* k5t = dynamic_cast<const K5TSubdeviceModel*>(&sub)) {
        copy = std::make_shared<K5TSubdeviceModel>(*k5t);
    } else if (const auto* k8r = dynamic_cast<const K8RSubdeviceModel*>(&sub)) {
        copy = std::make_shared<K8RSubdeviceModel>(*k8r);
    } else {
        copy = std::make_shared<WirelessSubdeviceModel>(sub);
    }
    // Replaces the manager link that came over with the copied values, so the copy does not lead
    // back to the source's manager.
    copy->manager = manager;
    return copy;
}

std::vector<std::shared_ptr<WirelessSubdeviceModel>> copySubdevices(
    const std::vector<std::shared_ptr<WirelessSubdeviceModel>>& list,
    const std::shared_ptr<ProductWirelessManagerModel>& manager) {
    std::vector<std::shared_ptr<WirelessSubdeviceModel>> copies;
    copies.reserve(list.size());
    for (const auto& sub : list) {
        if (sub) copies.push_back(copySubdevice(*sub, manager));
    }
    return copies;
}

}  // namespace

std::shared_ptr<ProductModel> copyProduct(const ProductModel& product) {
    std::shared_ptr<ProductModel> copy;
    if (const auto* manager = dynamic_cast<const ProductWirelessManagerModel*>(&product)) {
        auto managerCopy = std::make_shared<ProductWirelessManagerModel>(*manager);
        // Copying the manager copied just the pointers in its lists, so both lists are rebuilt
        // here with new sub-devices.
        managerCopy->wirelessDeviceList = copySubdevices(manager->wirelessDeviceList, managerCopy);
        managerCopy->findWirelessDeviceList = copySubdevices(manager->findWirelessDeviceList, managerCopy);
        copy = managerCopy;
    } else if (const auto* bar = dynamic_cast<const LightBarModel*>(&product)) {
        copy = std::make_shared<LightBarModel>(*bar);
    } else if (const auto* sub = dynamic_cast<const WirelessSubdeviceModel*>(&product)) {
        // A sub-device on its own has no manager copy to point at.
        copy = copySubdevice(*sub, nullptr);
    } else {
        // A class not tested above comes out as a plain ProductModel, so a new product class needs
        // its own branch.
        copy = std::make_shared<ProductModel>(product);
    }
    return copy;
}

ProductList copyProductList(const ProductList& products) {
    ProductList copies;
    copies.reserve(products.size());
    for (const auto& product : products) {
        if (product) copies.push_back(copyProduct(*product));
    }
    return copies;
}

}  // namespace luxa::device
