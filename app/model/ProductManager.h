#pragma once
// The connected products and the linked group of the main thread, with the
// queries pages, controllers and the colour output ask on every action.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DeviceSelectionState.h"
#include "model/LinkedGroup.h"
#include "model/ProductModel.h"

namespace luxa::model {

class ProductManager {
public:
    // Answers its queries against `selection`, which must outlive it.
    explicit ProductManager(DeviceSelectionState& selection) : selection_(selection) {}

    // This thread's instance, created on first use over DeviceSelectionState::instance().
    static ProductManager& instance();

    // Connected products as last reported by the device thread. Never null; the
    // list object stays the same for the manager's lifetime so the linked group
    // can share it.
    std::shared_ptr<ProductList> products = std::make_shared<ProductList>();
    // The linked group once it has been entered; kept after leaving linked mode.
    std::shared_ptr<LinkedGroup> linkedGroup;
    // Identity of the wireless manager whose sub-devices the sub-device pages
    // show; "---" means none.
    std::string selectedManagerId = kNoDeviceId;
    // Identity of the special product chosen last on the special tab; "---": none.
    std::string lastSpecialProductId = kNoDeviceId;
    // A wireless manager scan runs: set by the sub-device page's scan button,
    // cleared by the scan result prompts.
    bool isScanning = false;

    DeviceSelectionState& selection() { return selection_; }
    const DeviceSelectionState& selection() const { return selection_; }

    // The first product whose getIdentityID() equals `identity`, or null.
    std::shared_ptr<ProductModel> findByIdentity(const std::string& identity) const;
    // findByIdentity(selectedId), also while linked.
    std::shared_ptr<ProductModel> currentProduct() const;
    // "999999-linkName" while linked (group or not), else the selected identity.
    std::string currentDeviceId() const;
    // Linked: the group's attribute (null without a group); else the current
    // product's (null without one).
    ModeAttribute* currentModeAttribute() const;
    // Creates the group with `devices` (kept as the same list object) when none
    // exists; an existing group is returned unchanged with its old list. Sets
    // isLinkage in both cases. A null list counts as an empty one.
    LinkedGroup& enterLinkedGroup(std::shared_ptr<ProductList> devices);
    // Linked: 32 with a group, else 0 (the identity is not looked at). Not
    // linked: the LED count of the product with that identity, 0 without one.
    int ledCount(const std::string& identity) const;
    // The wireless managers the selection drives, in list order: linked, those of
    // the group (none without a group); else the current product when it is one.
    // Every page and controller that works on "the selected managers" asks here.
    std::vector<std::shared_ptr<ProductWirelessManagerModel>> selectedWirelessManagers() const;
    // selectedWirelessManagers() is not empty.
    bool hasWirelessManagerSelected() const;
    // Linked: the group's isOn (true without a group); else the current
    // product's isOn (true without a current product).
    bool isCurrentPowerOn() const;

private:
    DeviceSelectionState& selection_;
};

// True when the sub-device's address and `mac` have the same length and the same
// numbers in the same order (two empty lists are equal).
bool hasSameMac(const WirelessSubdeviceModel& subdevice, const std::vector<int>& mac);

}  // namespace luxa::model
