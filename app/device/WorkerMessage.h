#pragma once
// What crosses between the main thread and a worker thread: value messages through
// message ports.
//
// A message is a name and a payload held by value (a std::variant); it is copied
// into the receiving thread's queue and handled there, in the order sent. No
// pointer to one thread's state is ever part of a payload. A MessagePort is the
// sending end of one thread's queue; it may be copied and used from any thread.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "device/DeviceFindStatus.h"
#include "device/colour/ColorSendRequest.h"
#include "model/GamePreference.h"

namespace luxa::device {

struct WorkerMessage;

// The receiving end behind a MessagePort (a Qt event queue, or a test's queue).
class PortEndpoint {
public:
    virtual ~PortEndpoint() = default;
    // Queues the message for the receiving thread; never runs it on the caller's.
    virtual void post(WorkerMessage message) = 0;
};

class MessagePort {
public:
    MessagePort() = default;
    explicit MessagePort(std::shared_ptr<PortEndpoint> endpoint) : endpoint_(std::move(endpoint)) {}

    bool isSet() const { return endpoint_ != nullptr; }
    // Queues `message` on the receiving thread; nothing when the port is unset.
    void send(WorkerMessage message) const;

    bool operator==(const MessagePort& other) const { return endpoint_ == other.endpoint_; }

private:
    std::shared_ptr<PortEndpoint> endpoint_;
};

// Every kind of value a message may carry. Payload types of the workers join this
// list as they are written (the device thread's requests and reports, colour
// lists, audio levels, key results).
using WorkerPayload = std::variant<std::monostate, bool, int, double, std::string, std::vector<int>, MessagePort,
                                   ColorSendRequest, ExtraSendCommand, DeviceFindStatus, model::GamePreference>;

// Control and data messages go from the main thread to a worker; a raw message is
// a plain value offered to every handler of the worker (or, from a worker, to every
// listener on the main thread).
enum class MessageKind { control, data, raw };

inline constexpr const char* kKillMessage = "kill";
inline constexpr const char* kPauseMessage = "pause";
inline constexpr const char* kMainSendMessage = "mainSend";
// The device thread's kill from outside the main thread, when the main thread
// cannot run the exit: its payload is the MessagePort that hears {"exitNow", true}
// once the thread has written its last frames and closed its ports.
inline constexpr const char* kExitNowMessage = "exitNow";

struct WorkerMessage {
    MessageKind kind = MessageKind::raw;
    std::string name;
    WorkerPayload payload;

    static WorkerMessage control(std::string name, bool value) {
        return {MessageKind::control, std::move(name), value};
    }
    static WorkerMessage data(WorkerPayload payload) {
        return {MessageKind::data, kMainSendMessage, std::move(payload)};
    }
    static WorkerMessage raw(WorkerPayload payload) { return {MessageKind::raw, {}, std::move(payload)}; }
};

inline void MessagePort::send(WorkerMessage message) const {
    if (endpoint_) endpoint_->post(std::move(message));
}

}  // namespace luxa::device
