/*
 * Keeps a fixed origin and period and works out each restart from them, so stopping never shifts
 * the beat. While stopped, no scheduler timer is pending.
 */
#include "device/PhasedTimer.h"

#include <algorithm>

namespace luxa::device {

void PhasedTimer::start(Scheduler& scheduler, Millis period, std::function<void()> tick) {
    reset();
    scheduler_ = &scheduler;
    period_ = std::max(period, Millis{1});
    origin_ = scheduler.now();
    tick_ = std::move(tick);
    pending_ = scheduler.every(period_, [this] { fire(); });
}

void PhasedTimer::stop() {
    if (scheduler_ != nullptr && pending_ != kNoTimer) scheduler_->cancel(pending_);
    pending_ = kNoTimer;
}

void PhasedTimer::reset() {
    stop();
    scheduler_ = nullptr;
    tick_ = nullptr;
}

void PhasedTimer::resume() {
    if (scheduler_ == nullptr || running()) return;
    resumeSkipping(0);
}

long PhasedTimer::beatNow() const {
    if (scheduler_ == nullptr) return -1;
    const auto elapsed = std::chrono::duration_cast<Millis>(scheduler_->now() - origin_);
    if (elapsed.count() <= 0) return 0;
    // Half a period is added to round to the nearest beat: with a period of 60, 85 ms gives 1 and
    // 95 ms gives 2.
    return static_cast<long>((elapsed + period_ / 2) / period_);
}

void PhasedTimer::resumeSkipping(int skipBeats) {
    if (scheduler_ == nullptr) return;
    stop();
    const auto elapsed = std::chrono::duration_cast<Millis>(scheduler_->now() - origin_);
    // With a period of 60 and 130 ms elapsed the next beat is 3, so the delay is 180 - 130 = 50
    // ms; skipping 2 makes it beat 5 and 170 ms.
    const auto beats = (elapsed.count() < 0 ? 0 : elapsed / period_ + 1) + std::max(0, skipBeats);
    const Millis delay = period_ * beats - elapsed;
    // One shot to the next beat, which then becomes the periodic timer again.
    pending_ = scheduler_->after(delay, [this] {
        // Armed before the tick runs, so a stop() inside the tick cancels it.
        pending_ = scheduler_->every(period_, [this] { fire(); });
        fire();
    });
}

void PhasedTimer::fire() {
    if (tick_) {
        // The tick may stop, resume or reset this timer; keep the callable alive.
        const std::function<void()> tick = tick_;
        tick();
    }
}

}  // namespace luxa::device
