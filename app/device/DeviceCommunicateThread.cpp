#include "device/DeviceCommunicateThread.h"

#include "model/DebugPrint.h"
#include "model/ErrorLog.h"

namespace luxa::device {
namespace {

// The sender's view of the port service: its current products and connections.
class ServiceSenderLink final : public SenderLink {
public:
    explicit ServiceSenderLink(SerialPortService& service) : link_(service.linkManager()) {}

    const model::ProductList* productList() const override { return &link_.products(); }
    std::vector<FrameSink*> connectionsOf(const std::string& portName) override {
        std::vector<FrameSink*> sinks;
        for (const auto& c : link_.connections()) {
            if (c->portName() == portName) sinks.push_back(c.get());
        }
        return sinks;
    }
    void setPageCode(int pageCode) override { link_.setPageCode(pageCode); }
    void executeExtraCommand(const model::ProductModel& product, const ExtraSendCommand& command) override {
        link_.executeExtraCommand(product, command);
    }

private:
    DeviceLinkManager& link_;
};

}  // namespace

DeviceCommunicateThread::DeviceCommunicateThread(DeviceLinkOptions options)
    : WorkerThread(kDeviceCommunicateThread), options_(std::move(options)) {
    addHandler(kExitNowMessage, [](WorkerThread& self, const WorkerMessage& message) {
        const auto* reply = std::get_if<MessagePort>(&message.payload);
        if (message.kind != MessageKind::control || message.name != kExitNowMessage || reply == nullptr) return;
        // Only this class adds the handler, and a copy carries it to a copy of itself.
        static_cast<DeviceCommunicateThread&>(self).exitNow(*reply);
    });
}

void DeviceCommunicateThread::exitNow(const MessagePort& reply) {
    const MessagePort answer = reply;  // the message may not outlive the kill
    killSelf();
    answer.send(WorkerMessage{MessageKind::control, kExitNowMessage, true});
}

DeviceCommunicateThread::DeviceCommunicateThread(const DeviceCommunicateThread& other)
    : WorkerThread(other), options_(other.options_), running_(other.running_) {}

std::unique_ptr<WorkerThread> DeviceCommunicateThread::clone() const {
    return std::make_unique<DeviceCommunicateThread>(*this);
}

void DeviceCommunicateThread::startTask() {
    running_ = true;
    WorkerThread::startTask();
}

void DeviceCommunicateThread::onTick() {
    // Nothing to send before the service is attached. The base guards the tick:
    // an error is reported and the timer keeps running.
    if (sender_) sender_->senderTick(isPause(), skippedBeats());
}

bool DeviceCommunicateThread::tickHasWork() const { return sender_ && sender_->hasTickWork(); }

void DeviceCommunicateThread::onResume() { attachSerialPortService(); }

void DeviceCommunicateThread::attachSerialPortService() {
    if (!service_) {
        service_ = std::make_unique<SerialPortService>(scheduler(), options_);
        senderLink_ = std::make_unique<ServiceSenderLink>(*service_);
        sender_ = std::make_unique<ColorFrameSender>(*senderLink_, service_->linkManager().throttle());
    }
    service_->setReportListener([this](const DeviceFindStatus& report) { sendMainThreadFindStatus(report); });
}

void DeviceCommunicateThread::onStop() {
    running_ = false;
    if (service_ && sender_) drainBeforeClosing();
    // Close the ports now rather than when the thread ends.
    sender_.reset();
    senderLink_.reset();
    service_.reset();
}

void DeviceCommunicateThread::drainBeforeClosing() {
    // The lights-off requests of the exit came before the kill in this thread's
    // queue, but their frames may not be built or written yet.
    try {
        sender_->finalTick(scheduler());
    } catch (...) {
        model::reportError("The last colour frames could not be built: " +
                           model::describeException(std::current_exception()));
    }
    const DrainReport report = service_->drainWriteQueues(kExitDrainBudget, options_.idle);
    model::debugPrint(describeDrain(report));
}

void DeviceCommunicateThread::sendMainThreadFindStatus(const DeviceFindStatus& report) {
    if (!running_) return;
    sendToMain(DeviceFindStatus{report.status, copyProductList(report.productModelList), report.state});
}

void DeviceCommunicateThread::onMainData(const WorkerPayload& payload) {
    // Colour requests and commands that arrive before the first resume are
    // dropped with the pause, so the sender exists whenever one gets here.
    if (!sender_) return;
    if (const auto* request = std::get_if<ColorSendRequest>(&payload)) {
        sender_->onColorRequest(*request);
    } else if (const auto* command = std::get_if<ExtraSendCommand>(&payload)) {
        sender_->onExtraCommand(*command);
    }
}

}  // namespace luxa::device
