/*
 * Groups the page's sub-devices by area and decides what a drop does. regroup fills the groups,
 * dragStarted remembers which of them holds the dragged sub-device, and decideDrop judges the
 * target against that source. acceptDrop then moves the entry, relying on both earlier steps.
 */
#include "pages/subdevice/SubDeviceAreaViewState.h"

#include <algorithm>

#include "model/ProductManager.h"
#include "pages/subdevice/SubdeviceAreas.h"

namespace luxa::pages {

SubdeviceKey SubdeviceKey::of(const model::WirelessSubdeviceModel& subdevice) {
    SubdeviceKey key;
    if (auto manager = subdevice.manager.lock()) key.managerId = manager->getIdentityID();
    key.type = subdevice.type;
    key.deviceIndex = subdevice.deviceIndex;
    key.mac = subdevice.mac;
    return key;
}

// Only index and address are compared; the key's manager and type play no part.
bool SubdeviceKey::matches(const model::WirelessSubdeviceModel& subdevice) const {
    return subdevice.deviceIndex == deviceIndex && model::hasSameMac(subdevice, mac);
}

namespace {
const std::vector<int>& listedCodes() {
    static const std::vector<int> codes{0, 1, 2, 3, 4, 5, 6, model::kUnassignedArea};
    return codes;
}
}  // namespace

void SubDeviceAreaViewState::regroup(const SubdeviceList& pageList) {
    areas_.clear();
    // Creating each listed group up front lets the lookup below leave out sub-devices whose area
    // code is not listed.
    for (int code : listedCodes()) areas_[code];
    for (const auto& subdevice : pageList) {
        if (!subdevice) continue;
        auto found = areas_.find(subdevice->areaIndex);
        if (found != areas_.end()) found->second.push_back(subdevice);
    }
}

const SubDeviceAreaViewState::SubdeviceList& SubDeviceAreaViewState::area(int code) const {
    static const SubdeviceList empty;
    auto found = areas_.find(code);
    return found == areas_.end() ? empty : found->second;
}

void SubDeviceAreaViewState::dragStarted(const SubdeviceKey& key) {
    dragSourceArea_ = -1;
    for (int code : listedCodes()) {
        const SubdeviceList& list = area(code);
        if (std::any_of(list.begin(), list.end(), [&](const auto& s) { return s && key.matches(*s); })) {
            dragSourceArea_ = code;
            return;
        }
    }
}

// The sub-device's own area is ruled out before the count, so letting go over a full source area
// is ignored, not refused. With a capacity of 3, an area holding 2 accepts and one holding 3
// refuses.
AreaDrop SubDeviceAreaViewState::decideDrop(int code) const {
    // A drag whose sub-device is gone from every list has no source to move from.
    if (dragSourceArea_ < 0 || dragSourceArea_ == code) return AreaDrop::ignore;
    if (code < 0 || code >= kAreaCount) return AreaDrop::ignore;
    if (static_cast<int>(area(code).size()) >= capacity_) return AreaDrop::refuseFull;
    return AreaDrop::accept;
}

// Moves only the list entry; areaIndex stays as it is, so the next regroup places the sub-device
// by that value again.
void SubDeviceAreaViewState::acceptDrop(const SubdeviceKey& key, int code) {
    SubdeviceList& source = areas_[dragSourceArea_];
    auto found = std::find_if(source.begin(), source.end(), [&](const auto& s) { return s && key.matches(*s); });
    if (found == source.end()) return;
    auto moved = *found;
    source.erase(found);
    areas_[code].push_back(std::move(moved));
}

}  // namespace luxa::pages
