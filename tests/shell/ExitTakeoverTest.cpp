// The exit that the signal watcher's thread runs when the main thread does not
// answer: it asks the device thread for the lights off (only when the exit would
// switch them off) and for its kill, in that order, and waits a bounded time for
// the answer; once the main thread's own exit has ended the workers it asks
// nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "device/WorkerMessage.h"
#include "shell/ExitTakeover.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;

// The device thread's port: records what arrives and answers "exitNow" from a
// thread of its own, as the device thread would.
class DeviceThreadPort final : public device::PortEndpoint {
public:
    explicit DeviceThreadPort(bool answers) : answers_(answers) {}
    ~DeviceThreadPort() override {
        for (auto& t : answerers_) t.join();
    }

    void post(device::WorkerMessage message) override {
        std::lock_guard lock(mutex_);
        std::string what = message.name;
        if (const auto* request = std::get_if<device::ColorSendRequest>(&message.payload)) {
            what += request->selection.allOff && request->sides && request->sides->top.size() == 1 &&
                            request->sides->top[0] == model::RgbColor{}
                        ? " all off"
                        : " colours";
        }
        received_.push_back(what);
        const auto* reply = std::get_if<device::MessagePort>(&message.payload);
        if (answers_ && message.name == device::kExitNowMessage && reply != nullptr) {
            answerers_.emplace_back([reply = *reply] {
                reply.send(device::WorkerMessage{device::MessageKind::control, device::kExitNowMessage, true});
            });
        }
    }

    std::vector<std::string> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    bool answers_;
    std::mutex mutex_;
    std::vector<std::string> received_;
    std::vector<std::thread> answerers_;
};

struct TakeoverCase {
    const char* name;
    bool portKnown;
    bool lightsOff;
    bool answers;
    bool workersEnded;
    std::vector<std::string> received;
    bool finished;
};

void PrintTo(const TakeoverCase& c, std::ostream* out) { *out << c.name; }

class ExitTakeoverTest : public ::testing::TestWithParam<TakeoverCase> {};

TEST_P(ExitTakeoverTest, AsksTheDeviceThreadForWhatTheExitWouldDo) {
    const TakeoverCase& c = GetParam();
    auto port = std::make_shared<DeviceThreadPort>(c.answers);
    ExitTakeover takeover;
    takeover.publish({c.portKnown ? device::MessagePort(port) : device::MessagePort{}, c.lightsOff});
    if (c.workersEnded) {
        takeover.workersEnded();
        takeover.publish({device::MessagePort(port), c.lightsOff});  // a late refresh changes nothing
    }

    bool finished = false;
    // Not the main thread, as in the program.
    std::thread watcher([&] { finished = takeover.finishDeviceThread(c.answers ? 5000ms : 100ms); });
    watcher.join();
    EXPECT_EQ(finished, c.finished);
    EXPECT_EQ(port->received(), c.received);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, ExitTakeoverTest,
    ::testing::Values(
        TakeoverCase{"LightsOffThenTheKill", true, true, true, false, {"mainSend all off", "exitNow"}, true},
        TakeoverCase{"OnlyTheKillWhenTheLightsStayOn", true, false, true, false, {"exitNow"}, true},
        TakeoverCase{"ADeviceThreadThatDoesNotAnswerIsNotWaitedForLong", true, true, false, false,
                     {"mainSend all off", "exitNow"}, false},
        TakeoverCase{"NoPortYetNothingToAsk", false, true, true, false, {}, false},
        TakeoverCase{"NothingOnceTheWorkersEnded", true, true, true, true, {}, false}),
    [](const ::testing::TestParamInfo<TakeoverCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace luxa::shell
