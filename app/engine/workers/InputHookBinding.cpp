/*
 * Opens the input library on first use, so constructing a binding loads nothing, and keeps it for
 * later calls. Installing and stopping move state_, which decides whether reads reach the library;
 * registering key sets ignores it, so a binding that never installed the hook can still register
 * them.
 */
#include "engine/workers/InputHookBinding.h"

#include <limits>
#include <stdexcept>

namespace luxa::engine {

InputHookBinding::InputHookBinding(Opener opener) : opener_(std::move(opener)) {
    if (!opener_) opener_ = [] { return std::make_unique<NativeInputLibrary>(); };
}

InputHookBinding& InputHookBinding::forThisThread() {
    thread_local InputHookBinding binding;
    return binding;
}

InputLibrary& InputHookBinding::library() {
    if (!library_) library_ = opener_();
    return *library_;
}

void InputHookBinding::initInputHook() {
    state_ = 0;
    try {
        // Opening the library happens inside the try too, so a failed open also ends in state -1.
        state_ = library().init();
    } catch (...) {
        state_ = -1;
        throw;
    }
}

void InputHookBinding::stopInputHook() {
    if (state_ != 0) return;
    library().stop();
    state_ = -1;
}

int InputHookBinding::readKeyResult() {
    if (state_ != 0) return -1;
    return library().getKeyPressResult();
}

void InputHookBinding::addKeyCombination(const std::vector<int>& keys, int result) {
    if (keys.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("too many keys in one key set");
    }
    const auto n = static_cast<std::int32_t>(keys.size());
    InputLibrary& lib = library();
    std::int32_t* buffer = lib.mallocInt32Array(n);
    if (buffer == nullptr) throw std::runtime_error("inputwatch gave no buffer for a key set");
    // The destructor returns the buffer on every way out, including when addKeyboardItem throws.
    struct Release {
        InputLibrary& lib;
        std::int32_t* buffer;
        ~Release() { lib.freeInt32(buffer); }
    } release{lib, buffer};
    for (std::int32_t i = 0; i < n; ++i) buffer[i] = keys[static_cast<std::size_t>(i)];
    lib.addKeyboardItem(buffer, n, result);
}

void InputHookBinding::clearKeyCombinations() { library().clearKeyboardListAll(); }

}  // namespace luxa::engine
