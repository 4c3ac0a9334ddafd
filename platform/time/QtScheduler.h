#pragma once
// Scheduler on the Qt event loop of the thread that creates it.

#include <QObject>

#include <memory>
#include <unordered_map>

#include "time/Scheduler.h"

class QTimer;

namespace luxa {

class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    MonotonicTime now() const override;
    TimerId after(Millis delay, Callback fn) override;
    TimerId every(Millis period, Callback fn) override;
    bool cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

private:
    struct Entry;
    TimerId start(Millis interval, bool periodic, Callback fn);
    void fire(TimerId id);

    QObject context_;  // parent of every timer; lives on the owning thread
    std::unordered_map<TimerId, std::unique_ptr<Entry>> timers_;
    TimerId nextId_ = 1;
};

}  // namespace luxa
