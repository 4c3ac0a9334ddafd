#pragma once
// The main thread's colour output: everything a page, controller or effect wants
// a device to show leaves the main thread here. It cuts flat colour lists into
// side sets by a product's zone counts, wraps them in colour requests and posts
// them to the device thread; it answers the zone counts of a product; it turns a
// colour preset into a flat list; and it records power changes and sends
// lights-off requests.

#include <string>

#include "device/colour/ColorLists.h"
#include "device/colour/ColorSendRequest.h"
#include "model/ColorPreset.h"
#include "model/ProductManager.h"

namespace luxa::device {

// Where the main thread's payloads go: the device thread's worker, as a
// {"mainSend", payload} message. A payload posted before the worker's handshake
// is dropped by the implementation.
class DeviceThreadClient {
public:
    virtual ~DeviceThreadClient() = default;
    virtual void sendToDeviceThread(MainSendPayload payload) = 0;
};

// Zone counts of a product or of the linked group, as stored and as capped for
// the colour and white pages. Main thread only.
class CappedZoneCounts {
public:
    // Most zones per side the colour and white pages let the user set.
    static constexpr SideLengths kCaps{6, 2, 2, 3, 3};

    explicit CappedZoneCounts(const model::ProductManager& products) : products_(products) {}

    // Linked: the linked group's count (0 without a group); otherwise the count of
    // the product with that identity (0 without one).
    int zoneCount(const std::string& identity, Side side) const;
    // Linked: the smaller of the group's count and the largest count among the
    // connected products that are not wireless managers; otherwise the product's
    // count. Then capped by kCaps.
    int cappedCount(const std::string& identity, Side side) const;

    SideLengths zoneCounts(const std::string& identity) const;
    SideLengths cappedCounts(const std::string& identity) const;

    int zoneCountTop(const std::string& id) const { return zoneCount(id, Side::top); }
    int zoneCountLeftBottom(const std::string& id) const { return zoneCount(id, Side::leftBottom); }
    int zoneCountRightBottom(const std::string& id) const { return zoneCount(id, Side::rightBottom); }
    int zoneCountLeft(const std::string& id) const { return zoneCount(id, Side::left); }
    int zoneCountRight(const std::string& id) const { return zoneCount(id, Side::right); }
    int cappedTopCount(const std::string& id) const { return cappedCount(id, Side::top); }
    int cappedLeftBottomCount(const std::string& id) const { return cappedCount(id, Side::leftBottom); }
    int cappedRightBottomCount(const std::string& id) const { return cappedCount(id, Side::rightBottom); }
    int cappedLeftCount(const std::string& id) const { return cappedCount(id, Side::left); }
    int cappedRightCount(const std::string& id) const { return cappedCount(id, Side::right); }

private:
    const model::ProductManager& products_;
};

class ColorOutput {
public:
    // Both must outlive the output.
    ColorOutput(model::ProductManager& products, DeviceThreadClient& client);

    model::ProductManager& productManager() { return products_; }
    const CappedZoneCounts& zoneCounts() const { return counts_; }

    // A request with the initial values and a snapshot of the current selection.
    ColorSendRequest newRequest() const;

    // Cuts `flat` (rightBottom, right, top, left, leftBottom) into segments of the
    // given lengths, each sampled to the side's uncapped zone count of `identity`.
    model::SideColorSet buildSideColorSet(const std::string& identity, const ColorList& flat,
                                          const SideLengths& lengths) const;

    // The preset's colours as a flat list, each side sampled to its capped zone
    // count (padded with the default blue first). The preset is not changed.
    ColorList presetToFlatColors(const std::string& identity, const model::ColorPreset& preset) const;

    // Used by the colour and white pages: nothing while the current device is
    // switched off; otherwise the colours are cut by the capped zone counts of
    // the current device (or, with `groupCounts`, by the linked group's counts)
    // and sent by `sendType`.
    void sendColorsToCurrentDevice(model::DeviceLightModelSendType sendType, const ColorList& colors,
                                   const ColorList& subdeviceColors, bool adjust, bool groupCounts);
    void dispatchBySendType(model::DeviceLightModelSendType sendType, const model::SideColorSet& sides,
                            const ColorList& subdeviceColors, bool adjust);
    // Posted only while the current device is enabled.
    void sendSidesRequest(const model::SideColorSet& sides, model::DeviceLightModelSendType sendType, bool adjust);
    void sendWirelessRequest(const std::string& identity, const ColorList& subdeviceColors, bool adjust);
    void sendAllSendRequest(const model::SideColorSet& sides, const ColorList& subdeviceColors, bool adjust);

    // The power entry of the current device id; true when there is none.
    bool isCurrentDeviceEnabled() const;
    // Records the power of the current device (the linked group while linked)
    // and, when switching off, sends its lights-off request.
    void setPower(bool on);
    // A lights-off request for the current device, or with `all` for every device
    // (the linked group with allOff set). The main selection is not changed.
    void sendPowerOffRequest(bool all);

    void sendToDeviceThread(MainSendPayload payload) { client_.sendToDeviceThread(std::move(payload)); }

private:
    model::ProductManager& products_;
    DeviceThreadClient& client_;
    CappedZoneCounts counts_;
};

}  // namespace luxa::device
