#pragma once
// Page listeners of the device list controller: a wireless state of a device
// report (1 area change done, 2 failed) goes to the page registered under a name.

#include <functional>
#include <string>

namespace luxa::shell {

class PageListenerHub {
public:
    using Listener = std::function<void(const std::string& listenerName, int state)>;
    virtual ~PageListenerHub() = default;
    // A later registration under the same name replaces the earlier one.
    virtual void addPageListener(const std::string& pageName, Listener listener) = 0;
    virtual void removePageListener(const std::string& pageName) = 0;
};

}  // namespace luxa::shell
