#include "device/DeviceCommunicateThread.h"

namespace luxa::device {

DeviceCommunicateThread::DeviceCommunicateThread(DeviceLinkOptions options)
    : WorkerThread(kDeviceThreadName), options_(std::move(options)) {}

DeviceCommunicateThread::DeviceCommunicateThread(const DeviceCommunicateThread& other)
    : WorkerThread(other), options_(other.options_), running_(other.running_) {}

std::unique_ptr<WorkerThread> DeviceCommunicateThread::clone() const {
    return std::make_unique<DeviceCommunicateThread>(*this);
}

void DeviceCommunicateThread::startTask(const MessagePort& mainPort) {
    running_ = true;
    WorkerThread::startTask(mainPort);
}

void DeviceCommunicateThread::onTick() {}

void DeviceCommunicateThread::onResume() { attachSerialPortService(); }

void DeviceCommunicateThread::attachSerialPortService() {
    if (!service_) service_ = std::make_unique<SerialPortService>(scheduler(), options_);
    service_->setReportListener([this](const DeviceFindStatus& report) { sendMainThreadFindStatus(report); });
}

void DeviceCommunicateThread::onStop() {
    running_ = false;
    service_.reset();  // closes the ports now rather than when the thread ends
}

void DeviceCommunicateThread::sendMainThreadFindStatus(const DeviceFindStatus& report) {
    if (!running_) return;
    sendToMain(DeviceFindStatus{report.status, copyProductList(report.productModelList), report.state});
}

void DeviceCommunicateThread::onMainData(const WorkerPayload& payload) {
    if (const auto* command = std::get_if<ExtraSendCommand>(&payload)) {
        if (service_) service_->linkManager().routeExtraCommand(*command);
        return;
    }
}

}  // namespace luxa::device
