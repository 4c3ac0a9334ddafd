#pragma once
// One thread's view of `inputwatch`: the key worker installs and reads the hook,
// the main thread registers the active game's key sets. Both reach the one
// library instance of the process.
//
// state: -1 not installed; 0 installed; another answer of init means not
// installed (the next resume calls init again).
//
//   initInputHook (resume)   any state: state := init()
//   stopInputHook (kill)     0: the hook is removed; state -1
//   readKeyResult            0: the library's result; otherwise -1 without a call
//   addKeyCombination        any: the keys go into a buffer of the library, are
//                            registered with their result and the buffer is freed
//                            at once (the library keeps a copy of the keys)
//   clearKeyCombinations     any: every key set is forgotten

#include <functional>
#include <memory>
#include <vector>

#include "engine/workers/OutsideLibraries.h"

namespace luxa::engine {

class InputHookBinding {
public:
    using Opener = std::function<std::unique_ptr<InputLibrary>()>;

    explicit InputHookBinding(Opener opener = {});

    // This thread's binding over the real library (the main thread registers
    // key sets through it).
    static InputHookBinding& forThisThread();

    void initInputHook();
    void stopInputHook();
    int readKeyResult();
    // Throws when the key list is too long for the library or it gives no buffer.
    void addKeyCombination(const std::vector<int>& keys, int result);
    void clearKeyCombinations();

    int state() const { return state_; }

private:
    InputLibrary& library();

    Opener opener_;
    std::unique_ptr<InputLibrary> library_;
    int state_ = -1;
};

}  // namespace luxa::engine
