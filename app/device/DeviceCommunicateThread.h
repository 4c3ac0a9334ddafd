#pragma once
// The worker that owns every serial port: "DeviceCommunicateThread".
//
// It is spawned paused. Its periodic task (every 60 ms) is the colour sender's
// tick; its resume attaches the port service (created on the first resume), which
// from then on scans every second, polls the wireless managers every 3 s and
// reports each scan to the main thread as a DeviceFindStatus. The main thread
// posts "mainSend" payloads: colour requests (kept as the latest per device, sent
// on the tick) and extra commands (carried out on the products they name).

#include <memory>

#include "device/DeviceFindStatus.h"
#include "device/SerialPortService.h"
#include "device/WorkerNames.h"
#include "device/WorkerThread.h"
#include "device/colour/ColorFrameSender.h"

namespace luxa::device {

class DeviceCommunicateThread : public WorkerThread {
public:
    explicit DeviceCommunicateThread(DeviceLinkOptions options = DeviceLinkOptions::system());
    DeviceCommunicateThread(const DeviceCommunicateThread& other);

    std::unique_ptr<WorkerThread> clone() const override;

    // Worker thread: the service and the colour sender once the thread was
    // resumed, else null.
    SerialPortService* serialPortService() const { return service_.get(); }
    ColorFrameSender* colorFrameSender() const { return sender_.get(); }
    bool running() const { return running_; }

    // Sends a copy of the report to the main thread once the task has started.
    void sendMainThreadFindStatus(const DeviceFindStatus& report);

protected:
    void startTask() override;
    void onTick() override;
    // Only while the sender has a device to look at: with no target id (and no
    // lights-off hold) its tick does nothing, so the 60 ms timer stops until the
    // next colour request.
    bool tickHasWork() const override;
    // The sender's quiet ticks: while its output has settled the timer sleeps
    // until the next resend is due (or a request comes), on the same beat.
    int quietBeats() const override { return sender_ ? sender_->quietTicks() : 0; }
    void onResume() override;
    void onStop() override;
    void onMainData(const WorkerPayload& payload) override;

private:
    // The "exitNow" message: the kill, then the answer on `reply`.
    void exitNow(const MessagePort& reply);
    void attachSerialPortService();
    // On the kill: the held lights-off requests become frames and every frame
    // still waiting is written (bounded), with a line on stderr saying so.
    void drainBeforeClosing();

    DeviceLinkOptions options_;
    // Never copied: each thread has its own. Declared so that the sender goes
    // before the link it uses and the service whose throttle it shares.
    std::unique_ptr<SerialPortService> service_;
    std::unique_ptr<SenderLink> senderLink_;
    std::unique_ptr<ColorFrameSender> sender_;
    bool running_ = false;
};

}  // namespace luxa::device
