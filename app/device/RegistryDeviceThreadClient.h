#pragma once
// The main thread's way to the device thread: every payload of the colour output
// goes out as {"mainSend", payload} to "DeviceCommunicateThread" through the
// worker registry (dropped, like any payload, before the worker's handshake).

#include "device/DeviceCommunicateThread.h"
#include "device/WorkerNames.h"
#include "device/WorkerRegistry.h"
#include "device/colour/ColorOutput.h"

namespace luxa::device {

class RegistryDeviceThreadClient final : public DeviceThreadClient {
public:
    // `registry` must outlive the client.
    explicit RegistryDeviceThreadClient(WorkerRegistry& registry) : registry_(registry) {}

    void sendToDeviceThread(MainSendPayload payload) override {
        std::visit([this](auto&& value) { registry_.postToWorker(kDeviceCommunicateThread, WorkerPayload(std::move(value))); },
                   std::move(payload));
    }

private:
    WorkerRegistry& registry_;
};

}  // namespace luxa::device
