#pragma once
// Music without a sound to follow: when the audio worker finds no sound output
// to capture (no sound server), the lights of music mode stay dark, and a notice
// in the window says why, once each time the music is wanted again.

class QWidget;

namespace luxa::engine {
class WorkerControl;
}

namespace luxa::shell {

class LanguageState;

// From now on the audio worker's "no sound output" shows as a toast over
// `window`'s window, worded in `language` (which must outlive the window).
void showNoAudioNoticesOver(QWidget& window, const LanguageState& language, engine::WorkerControl& workers);

}  // namespace luxa::shell
