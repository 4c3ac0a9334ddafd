/*
 * Gives each timer id its own QTimer and routes every timeout through fire, which looks the id up
 * again before running the callback. The map decides whether a timer exists: cancel removes the
 * entry at once, even though Qt deletes the QTimer object later. One-shot timers are cancelled
 * before their callback runs, so they are already inactive inside it.
 */
#include "time/QtScheduler.h"

#include <QTimer>

#include <algorithm>

namespace luxa {

struct QtScheduler::Entry {
    QTimer* timer = nullptr;  // owned by context_
    bool periodic = false;
    std::shared_ptr<Callback> fn;  // shared so a running callback survives its own cancel
};

QtScheduler::QtScheduler() = default;

QtScheduler::~QtScheduler() {
    // Deleting a QTimer also detaches it from context_, so it is not deleted twice. Cancelled
    // timers still waiting for deleteLater are no longer in the map and go with context_.
    for (auto& [id, entry] : timers_) delete entry->timer;
}

MonotonicTime QtScheduler::now() const { return std::chrono::steady_clock::now(); }

TimerId QtScheduler::after(Millis delay, Callback fn) {
    return start(std::max(delay, Millis{0}), false, std::move(fn));
}

TimerId QtScheduler::every(Millis period, Callback fn) {
    return start(std::max(period, Millis{1}), true, std::move(fn));
}

TimerId QtScheduler::start(Millis interval, bool periodic, Callback fn) {
    const TimerId id = nextId_++;
    auto entry = std::make_unique<Entry>();
    entry->timer = new QTimer(&context_);
    entry->timer->setTimerType(Qt::PreciseTimer);
    entry->timer->setSingleShot(!periodic);
    entry->timer->setInterval(static_cast<int>(interval.count()));
    entry->periodic = periodic;
    entry->fn = std::make_shared<Callback>(std::move(fn));
    // The lambda holds the id rather than the entry, so a timeout after a cancel finds nothing and
    // does no harm.
    QObject::connect(entry->timer, &QTimer::timeout, &context_, [this, id] { fire(id); });
    entry->timer->start();
    timers_.emplace(id, std::move(entry));
    return id;
}

void QtScheduler::fire(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    std::shared_ptr<Callback> fn = it->second->fn;
    if (!it->second->periodic) cancel(id);  // a one-shot is gone before it runs
    runGuarded(*fn);
}

bool QtScheduler::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return false;
    it->second->timer->stop();
    // The timer may be emitting right now; let Qt delete it once control returns.
    it->second->timer->deleteLater();
    timers_.erase(it);
    return true;
}

bool QtScheduler::isActive(TimerId id) const { return timers_.contains(id); }

}  // namespace luxa
