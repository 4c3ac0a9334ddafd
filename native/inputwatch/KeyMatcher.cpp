/*
 * Tracks which keys are held and queues the result of a key set when a press completes it. press
 * and release keep the held list up to date, and takeResult hands out the queue oldest first. One
 * mutex guards sets, held keys and results, so different threads may register, press and take.
 */
#include "KeyMatcher.h"

#include <algorithm>

namespace inputwatch {

void KeyMatcher::addKeySet(const std::int32_t* keys, std::int32_t n, std::int32_t result) {
    // Negative results are refused because takeResult returns -1 for an empty queue.
    if (keys == nullptr || n <= 0 || result < 0) return;
    KeySet set{{}, result};
    for (std::int32_t i = 0; i < n; ++i) {
        // Repeated codes are dropped so that the size counts distinct keys, which press compares.
        if (std::find(set.codes.begin(), set.codes.end(), keys[i]) == set.codes.end()) set.codes.push_back(keys[i]);
    }
    std::lock_guard lock(mutex_);
    sets_.push_back(std::move(set));
}

void KeyMatcher::clearKeySets() {
    std::lock_guard lock(mutex_);
    sets_.clear();
}

std::size_t KeyMatcher::keySetCount() const {
    std::lock_guard lock(mutex_);
    return sets_.size();
}

// Takes no lock: press calls it with mutex_ already held.
bool KeyMatcher::isHeld(std::int32_t code) const {
    return std::find(held_.begin(), held_.end(), code) != held_.end();
}

void KeyMatcher::press(std::int32_t code) {
    std::lock_guard lock(mutex_);
    if (isHeld(code)) return;  // a repeat of a held key
    held_.push_back(code);
    std::size_t best = 0;
    std::vector<std::int32_t> completed;
    for (const KeySet& set : sets_) {
        if (std::find(set.codes.begin(), set.codes.end(), code) == set.codes.end()) continue;
        if (!std::all_of(set.codes.begin(), set.codes.end(), [&](std::int32_t c) { return isHeld(c); })) continue;
        // The largest completed set wins. With {17,65} and {16,17,65} registered and 16 and 17
        // held, pressing 65 queues only the second; sets of equal size are all queued.
        if (set.codes.size() > best) {
            best = set.codes.size();
            completed.clear();
        }
        if (set.codes.size() == best) completed.push_back(set.result);
    }
    for (std::int32_t result : completed) {
        // When the queue is full, the oldest result makes room.
        if (results_.size() >= kMaxQueued) results_.pop_front();
        results_.push_back(result);
    }
}

void KeyMatcher::release(std::int32_t code) {
    std::lock_guard lock(mutex_);
    held_.erase(std::remove(held_.begin(), held_.end(), code), held_.end());
}

void KeyMatcher::reset() {
    std::lock_guard lock(mutex_);
    // Releases missed while nobody listens would leave keys held, and their next press would pass
    // for a repeat.
    held_.clear();
    results_.clear();
}

std::int32_t KeyMatcher::takeResult() {
    std::lock_guard lock(mutex_);
    if (results_.empty()) return -1;
    const std::int32_t result = results_.front();
    results_.pop_front();
    return result;
}

}  // namespace inputwatch
