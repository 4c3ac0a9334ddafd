#pragma once
// Product models: what the program knows about a connected device, and the
// product model table that turns a product type into the model name.
//
// The identity text (getIdentityID) is the key of a product everywhere: in the
// product list, colour requests, the power map and the light-bar settings file.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Enums.h"
#include "model/ModeAttribute.h"

namespace luxa::model {

// Product types with a meaning of their own.
inline constexpr int kProductTypeK5T = 4;
inline constexpr int kProductTypeK8R = 8;
inline constexpr int kProductTypeZavel = 9;
inline constexpr int kProductTypeWirelessManager = 10;

// A sub-device's area index when it is not assigned to an area.
inline constexpr int kUnassignedArea = 255;

class ProductModel {
public:
    ProductModel() = default;
    virtual ~ProductModel() = default;
    ProductModel(const ProductModel&) = default;
    ProductModel& operator=(const ProductModel&) = default;

    // type, "-", port, "-", name: a type 1 bar on COM3 gives
    // "1-COM3-Kandrel Luxa Three M5". Sub-devices override it.
    virtual std::string getIdentityID() const;

    int type = -1;
    std::string name;
    std::string port;
    CompanyEnum company = CompanyEnum::common;
    double redGain = 0.45;
    double greenGain = 0.38;
    double blueGain = 0.25;
    int top = 12;
    int leftBottom = 4;
    int rightBottom = 4;
    int left = 6;
    int right = 6;
    int ledCount = 32;
    ModeAttribute modeAttribute;
    bool isOn = true;
};

class LightBarModel : public ProductModel {
public:
    LightEffectDirectionEnum direction = LightEffectDirectionEnum::all;
    bool isLeftRightReversal = false;
};

class ProductWirelessManagerModel;

class WirelessSubdeviceModel : public ProductModel {
public:
    WirelessSubdeviceModel() = default;

    // type, "-", deviceIndex: type 4 at index 2 gives "4-2".
    std::string getIdentityID() const override;

    int battery = 0;  // percent, as reported by the manager
    std::weak_ptr<ProductWirelessManagerModel> manager;
    int deviceIndex = -1;
    std::vector<int> mac{0, 0, 0, 0, 0, 0};  // six-byte address, one byte per entry
    int areaIndex = kUnassignedArea;

protected:
    // The fixed values of both sub-device kinds: 5 LEDs, gains 1.0, no side zones.
    explicit WirelessSubdeviceModel(int productType);
};

class K5TSubdeviceModel : public WirelessSubdeviceModel {
public:
    K5TSubdeviceModel() : WirelessSubdeviceModel(kProductTypeK5T) {}
};

class K8RSubdeviceModel : public WirelessSubdeviceModel {
public:
    K8RSubdeviceModel() : WirelessSubdeviceModel(kProductTypeK8R) {}
};

class ProductWirelessManagerModel : public ProductModel {
public:
    std::vector<std::shared_ptr<WirelessSubdeviceModel>> wirelessDeviceList;      // bound
    std::vector<std::shared_ptr<WirelessSubdeviceModel>> findWirelessDeviceList;  // found, not bound
    bool isNeedFindNotify = false;
    int findNotifyNum = 0;
};

using ProductList = std::vector<std::shared_ptr<ProductModel>>;

// 4 -> K5TSubdeviceModel, 8 -> K8RSubdeviceModel, 10 -> ProductWirelessManagerModel,
// any other type -> LightBarModel. Only the sub-device classes set `type`; the
// caller stores the reported type right after.
std::shared_ptr<ProductModel> createProductModel(int productType);

// Product type -> model name (11 rows).
const std::map<int, std::string>& productModelNames();
// The table's model name, or "LUXA-Product" for a type not in the table.
std::string productModelName(int productType);
// The small product image of the type, or "assets/images/tervo_product.png".
std::string getProductImg(int productType);

inline const std::vector<int> lightBarProductTypes{1, 0, 2, 3, 6, 7, 11, 9};
inline const std::vector<int> subdeviceProductTypes{4, 8};
inline const std::vector<int> wirelessManagerTypes{10};

// type, "-", deviceIndex, "-", then the address as "[a, b, c, d, e, f]".
std::string getIdentityIDMac(const WirelessSubdeviceModel& subdevice);
// "-" before each address byte in decimal: 12,0,255,3,4,9 gives "-12-0-255-3-4-9".
std::string subdeviceConfigId(const WirelessSubdeviceModel& subdevice);

}  // namespace luxa::model
