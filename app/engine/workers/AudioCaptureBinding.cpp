/*
 * Drives the sound library through one state number; the library is opened on first use and kept,
 * even after a kill.
 */
#include "engine/workers/AudioCaptureBinding.h"

namespace luxa::engine {

AudioCaptureBinding::AudioCaptureBinding(Opener opener) : opener_(std::move(opener)) {
    if (!opener_) opener_ = [] { return std::make_unique<NativeSoundLibrary>(); };
}

SoundLibrary& AudioCaptureBinding::library() {
    if (!library_) library_ = opener_();
    return *library_;
}

void AudioCaptureBinding::startAudioCapture() {
    if (state_ == -1) {
        state_ = 0;
        try {
            // Opening happens inside the try, so a failing opener also restores -1.
            state_ = library().startSoundCapture();
        } catch (...) {
            state_ = -1;  // nothing started: the next resume tries again
            throw;
        }
    }
    // Not an else: a fresh start answering 1 is restarted in the same call, an answer of 0 is not.
    if (state_ == 1 || state_ == 2) {
        library().reStartSoundCapture();
        state_ = 1;
    }
}

void AudioCaptureBinding::stopAudioCapture() {
    if (state_ != 0 && state_ != 1) return;
    library().stopSoundCapture();
    state_ = 2;
}

void AudioCaptureBinding::killAudioCapture() {
    if (state_ != 0 && state_ != 1 && state_ != 2) return;
    library().killSoundCapture();
    state_ = -1;
}

int AudioCaptureBinding::readAudioLevel() {
    // AudioFftThread::audioTick drops this -1, so nothing is sent.
    if (state_ != 0 && state_ != 1) return -1;
    return library().getSoundFftValue();
}

}  // namespace luxa::engine
