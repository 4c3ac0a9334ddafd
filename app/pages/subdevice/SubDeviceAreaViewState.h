#pragma once
// The rules of the area view: which sub-devices each area box shows, where a drag
// started and what a drop on a box does. The page's lists are replaced about once
// a second by the device reports, so a dragged sub-device is named by its key
// (manager, device index, address), never by the object it was drawn from.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/ProductModel.h"

namespace luxa::pages {

// What names one sub-device across list replacements.
struct SubdeviceKey {
    std::string managerId;  // the parent manager's identity ("" without one)
    int type = -1;
    int deviceIndex = -1;
    std::vector<int> mac;

    static SubdeviceKey of(const model::WirelessSubdeviceModel& subdevice);
    bool matches(const model::WirelessSubdeviceModel& subdevice) const;
    bool operator==(const SubdeviceKey&) const = default;
};

enum class AreaDrop { ignore, refuseFull, accept };

class SubDeviceAreaViewState {
public:
    using SubdeviceList = std::vector<std::shared_ptr<model::WirelessSubdeviceModel>>;

    explicit SubDeviceAreaViewState(int capacity) : capacity_(capacity) {}

    // Groups `pageList` by area (0..6 and 255, in list order); other codes are not shown.
    void regroup(const SubdeviceList& pageList);
    const SubdeviceList& area(int code) const;

    // Remembers the area whose list holds the dragged sub-device (0 upwards, then
    // 255); -1 when no list holds it any more.
    void dragStarted(const SubdeviceKey& key);
    int dragSourceArea() const { return dragSourceArea_; }

    // A drop on the box of `code`: ignored on the box the drag came from (or
    // without a known source), refused when the box already holds the capacity.
    AreaDrop decideDrop(int code) const;
    // Moves the dragged sub-device into the box's list until the next regroup.
    void acceptDrop(const SubdeviceKey& key, int code);

    int capacity() const { return capacity_; }

private:
    int capacity_;
    std::map<int, SubdeviceList> areas_;
    int dragSourceArea_ = -1;
};

}  // namespace luxa::pages
