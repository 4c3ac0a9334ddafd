#pragma once
// Products, stores over a temporary folder, the real mode controllers over
// recording workers, and the real colour output with a device thread that
// records every request: what the mode pages see in the program.

#include <memory>
#include <vector>

#include "EngineFakes.h"
#include "device/colour/ColorOutput.h"
#include "pages/modes/ModePageServices.h"
#include "shell/page/LanguageState.h"

namespace luxa::pages::test {

class RecordingDeviceThread final : public device::DeviceThreadClient {
public:
    void sendToDeviceThread(device::MainSendPayload payload) override {
        if (auto* request = std::get_if<device::ColorSendRequest>(&payload)) requests.push_back(*request);
    }
    const device::ColorSendRequest& last() const { return requests.back(); }
    std::vector<device::ColorSendRequest> requests;
};

class ModesFixture : public engine::test::EngineFixture {
protected:
    ModesFixture();

    ModePageServices services(bool withControllers = true);
    // A light bar of type 1 with the given zone counts, selected.
    std::shared_ptr<model::ProductModel> addBar(const std::string& port, int rightBottom, int right, int top, int left,
                                                int leftBottom);
    // A wireless manager with bound sub-devices of the given types (area 0).
    std::shared_ptr<model::ProductWirelessManagerModel> addManager(const std::string& port,
                                                                   const std::vector<int>& subdeviceTypes);
    // Every colour of the sides of a request in flat order.
    static std::vector<model::RgbColor> flatSides(const device::ColorSendRequest& request);

    shell::LanguageState language{1};
    RecordingDeviceThread deviceThread;
    device::ColorOutput output{products, deviceThread};
};

}  // namespace luxa::pages::test
