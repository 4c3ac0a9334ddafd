#pragma once
// The registered key sets and the presses they are matched against.
//
// A key set is a list of codes (Windows virtual-key codes; -10 and -11 for the
// left and right mouse button) with a result id. A press completes a set when
// the pressed code belongs to the set and every code of the set is held down;
// of the sets one press completes, only those with the most distinct codes
// count, so Ctrl+A reports the set {Ctrl, A} and not also the set {A}. A held
// key that repeats completes nothing again until it is released.
//
// Completed results wait in a queue (the oldest are dropped beyond kMaxQueued)
// until they are taken. Sets with a negative result are not kept: -1 is the
// "nothing" of takeResult. All operations are safe from any thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace inputwatch {

class KeyMatcher {
public:
    static constexpr std::size_t kMaxQueued = 64;

    // Copies the first `n` codes; the caller may free `keys` right away.
    // Nothing for a null list, n <= 0 or a negative result.
    void addKeySet(const std::int32_t* keys, std::int32_t n, std::int32_t result);
    void clearKeySets();
    std::size_t keySetCount() const;

    void press(std::int32_t code);
    void release(std::int32_t code);
    // Forgets what is held and what waits (the hook was removed).
    void reset();

    // The oldest result waiting, or -1.
    std::int32_t takeResult();

private:
    struct KeySet {
        std::vector<std::int32_t> codes;  // distinct, in the order given
        std::int32_t result;
    };

    bool isHeld(std::int32_t code) const;

    mutable std::mutex mutex_;
    std::vector<KeySet> sets_;
    std::vector<std::int32_t> held_;
    std::deque<std::int32_t> results_;
};

}  // namespace inputwatch
