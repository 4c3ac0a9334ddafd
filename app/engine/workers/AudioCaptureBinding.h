#pragma once
// The audio worker's view of `sonobands`: one state machine per thread.
//
// state: -1 not started; 0 and 1 capturing; 2 stopped; any other value (an
// answer of the library this binding does not know) leaves the binding inert.
//
//   start (resume)  any state: from -1 the library's start gives the state; then
//                   from 1 or 2 the capture is restarted and the state is 1
//   stop (pause)    0 or 1: stopped, state 2
//   kill            0, 1 or 2: released, state -1 (a kill while paused releases
//                   the capture too, so nothing is left behind)
//   readAudioLevel  0 or 1: the library's level; otherwise -1 without a call
//
// A start that fails (-1, or a library that cannot be opened) is tried again on
// the next resume.

#include <functional>
#include <memory>

#include "engine/workers/OutsideLibraries.h"

namespace luxa::engine {

class AudioCaptureBinding {
public:
    using Opener = std::function<std::unique_ptr<SoundLibrary>()>;

    // `opener` gives the library on first use (the real one by default).
    explicit AudioCaptureBinding(Opener opener = {});

    void startAudioCapture();
    void stopAudioCapture();
    void killAudioCapture();
    int readAudioLevel();

    int state() const { return state_; }

private:
    SoundLibrary& library();

    Opener opener_;
    std::unique_ptr<SoundLibrary> library_;
    int state_ = -1;
};

}  // namespace luxa::engine
