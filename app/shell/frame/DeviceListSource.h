#pragma once
// What the main page needs of the device list controller: whether its device
// list is empty, and a call on every change it fans out. The program's adapter
// sits in DeviceListAdapter.cpp.

#include <functional>
#include <memory>
#include <string>

namespace luxa::shell {

class DeviceListSource {
public:
    using Listener = std::function<void()>;
    virtual ~DeviceListSource() = default;
    virtual bool deviceListEmpty() const = 0;
    virtual void addPageListener(const std::string& name, Listener listener) = 0;
    virtual void removePageListener(const std::string& name) = 0;
};

class SerialPortListController;

// The program's device list controller, as the main page sees it.
std::unique_ptr<DeviceListSource> makeDeviceListSource(SerialPortListController& controller);

}  // namespace luxa::shell
