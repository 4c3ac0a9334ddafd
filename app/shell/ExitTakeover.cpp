#include "shell/ExitTakeover.h"

#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <string>
#include <utility>

#include "device/colour/ColorSendRequest.h"

namespace luxa::shell {
namespace {

// The port the device thread answers "exitNow" on.
class Answer final : public device::PortEndpoint {
public:
    void post(device::WorkerMessage message) override {
        if (message.name != device::kExitNowMessage) return;
        {
            std::lock_guard lock(mutex_);
            answered_ = true;
        }
        changed_.notify_all();
    }

    bool waitFor(Millis budget) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, budget, [this] { return answered_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool answered_ = false;
};

// Straight to the descriptor: the stream's lock may be held by the busy main thread.
void say(const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void ExitTakeover::publish(Plan plan) {
    std::lock_guard lock(mutex_);
    if (!workersEnded_) plan_ = std::move(plan);
}

void ExitTakeover::workersEnded() {
    std::lock_guard lock(mutex_);
    workersEnded_ = true;
    plan_ = {};
}

bool ExitTakeover::finishDeviceThread(Millis budget) {
    Plan plan;
    {
        std::lock_guard lock(mutex_);
        plan = plan_;
    }
    if (!plan.deviceThread.isSet()) return false;
    // In the thread's queue after whatever the main thread sent before; the kill
    // turns the held lights-off into the last frames.
    if (plan.lightsOff) plan.deviceThread.send(device::WorkerMessage::data(device::allLightsOffRequest()));
    auto answer = std::make_shared<Answer>();
    plan.deviceThread.send(device::WorkerMessage{device::MessageKind::control, device::kExitNowMessage,
                                                 device::MessagePort(answer)});
    return answer->waitFor(budget);
}

void ExitTakeover::endProgram(int signal) {
    bool answered = false;
    try {
        answered = finishDeviceThread(kDeviceThreadBudget);
    } catch (...) {
        // Nothing may keep the process from ending now.
    }
    say("LUXA: the main thread did not end the program in time after signal " + std::to_string(signal) +
        "; it ends without it" +
        (answered ? ", the device thread's ports closed\n" : "\n"));
    ::_exit(0);
}

}  // namespace luxa::shell
