// The program's device list controller behind the main page's DeviceListSource.
#include "shell/devices/SerialPortListController.h"
#include "shell/frame/DeviceListSource.h"

namespace luxa::shell {
namespace {

// Forwards the main page's requests to the controller and drops the arguments of its page
// listener, because the main page only needs to know that something changed. The adapter holds a
// plain reference, so the controller must outlive it.
class ControllerDeviceList final : public DeviceListSource {
public:
    explicit ControllerDeviceList(SerialPortListController& controller) : controller_(controller) {}

    bool deviceListEmpty() const override { return controller_.productModelList().empty(); }
    void addPageListener(const std::string& name, Listener listener) override {
        controller_.addPageListener(name, [listener = std::move(listener)](const std::string&, int) {
            // An empty listener is accepted; calling an empty std::function would throw.
            if (listener) listener();
        });
    }
    void removePageListener(const std::string& name) override { controller_.removePageListener(name); }

private:
    SerialPortListController& controller_;
};

}  // namespace

std::unique_ptr<DeviceListSource> makeDeviceListSource(SerialPortListController& controller) {
    return std::make_unique<ControllerDeviceList>(controller);
}

}  // namespace luxa::shell
