/*
 * Creates product objects from a product type and derives the texts that go with them: identity
 * keys, a display name and an image path. Each lookup by type has a fallback for a type it doesn't
 * list. The identity texts are assembled from the current field values on every call, so changing
 * one of those fields also changes the key.
 */
#include "model/ProductModel.h"

namespace luxa::model {

std::string ProductModel::getIdentityID() const {
    return std::to_string(type) + "-" + port + "-" + name;
}

WirelessSubdeviceModel::WirelessSubdeviceModel(int productType) {
    // The base-class defaults, such as 32 LEDs and a top of 12, are already in place when this
    // body runs, so each one that differs is overwritten here.
    type = productType;
    ledCount = 5;
    redGain = 1.0;
    greenGain = 1.0;
    blueGain = 1.0;
    top = 0;
    leftBottom = 0;
    rightBottom = 0;
    left = 0;
    right = 0;
}

std::string WirelessSubdeviceModel::getIdentityID() const {
    return std::to_string(type) + "-" + std::to_string(deviceIndex);
}

std::shared_ptr<ProductModel> createProductModel(int productType) {
    switch (productType) {
        case kProductTypeK5T:
            return std::make_shared<K5TSubdeviceModel>();
        case kProductTypeK8R:
            return std::make_shared<K8RSubdeviceModel>();
        case kProductTypeWirelessManager:
            return std::make_shared<ProductWirelessManagerModel>();
        // Type 9 has no case above and becomes a light bar, in line with its entry in
        // lightBarProductTypes.
        default:
            return std::make_shared<LightBarModel>();
    }
}

const std::map<int, std::string>& productModelNames() {
    // Built on the first call and shared by reference afterwards; C++ lets only one thread run
    // this initialisation.
    static const std::map<int, std::string> names{
        {1, "Kandrel Luxa Three M5"},
        {0, "Kandrel Luxa Three N6D"},
        {2, "Tervo-4"},
        {3, "Tervo-5"},
        {6, "Tervo-3-V8Q"},
        {7, "Tervo-3-T9"},
        {11, "Tervo-3-T9-J"},
        {4, "NIMRA K5T"},
        {8, "NIMRA K8R"},
        {9, "NIMRA Zavel"},
        {10, "USB-RF"},
    };
    return names;
}

std::string productModelName(int productType) {
    const auto& names = productModelNames();
    const auto it = names.find(productType);
    return it == names.end() ? "LUXA-Product" : it->second;
}

std::string getProductImg(int productType) {
    switch (productType) {
        case kProductTypeK5T:
            return "assets/images/nimra_k5t_icon.png";
        case kProductTypeK8R:
            return "assets/images/nimra_8r_icon.png";
        case kProductTypeZavel:
            return "assets/images/nimra_zavel_small.png";
        case kProductTypeWirelessManager:
            return "assets/images/usb_small.png";
        default:
            return "assets/images/tervo_product.png";
    }
}

std::string getIdentityIDMac(const WirelessSubdeviceModel& subdevice) {
    // Type 4 at index 2 with address 12,0,255,3,4,9 gives "4-2-[12, 0, 255, 3, 4, 9]".
    std::string text = subdevice.getIdentityID() + "-[";
    for (std::size_t i = 0; i < subdevice.mac.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(subdevice.mac[i]);
    }
    return text + "]";
}

std::string subdeviceConfigId(const WirelessSubdeviceModel& subdevice) {
    std::string text;
    for (int byte : subdevice.mac) text += "-" + std::to_string(byte);
    return text;
}

}  // namespace luxa::model
