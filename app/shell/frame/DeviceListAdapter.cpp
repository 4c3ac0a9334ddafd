// The program's device list controller behind the main page's DeviceListSource.
#include "shell/frame/DeviceListSource.h"

namespace luxa::shell {

// None yet: the main page then follows the product manager's list.
std::unique_ptr<DeviceListSource> makeDeviceListSource() { return nullptr; }

}  // namespace luxa::shell
