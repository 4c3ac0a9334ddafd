/*
 * Listens to the audio worker and answers one particular string message with a translated toast
 * over the window. Other messages pass without effect.
 */
#include "shell/dialogs/NoAudioNotice.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <variant>

#include "engine/EngineServices.h"
#include "engine/workers/EngineWorkers.h"
#include "shell/dialogs/Toast.h"
#include "shell/page/LanguageState.h"

namespace luxa::shell {

void showNoAudioNoticesOver(QWidget& window, const LanguageState& language, engine::WorkerControl& workers) {
    QPointer<QWidget> guarded(&window);
    // Kept as a plain pointer: it is used only after the window guard has passed, and the language
    // outlives the window.
    const LanguageState* words = &language;
    // Worker messages reach their listeners on the main thread, the window's.
    workers.addWorkerListener(engine::kAudioWorkerName, "NoAudioNotice",
                              [guarded, words](const device::WorkerPayload& payload) {
                                  const auto* text = std::get_if<std::string>(&payload);
                                  // The payload is a variant, so get_if gives null when it holds
                                  // something other than a string; that is tested before the text
                                  // is compared. The guard turns null once the window is
                                  // destroyed.
                                  if (text == nullptr || *text != engine::kNoAudioOutput || !guarded) return;
                                  const QString message = QString::fromStdString(words->translate("musicNoSoundServer"));
                                  if (Toast* toast = showToast(guarded, message)) {
                                      toast->setObjectName(QStringLiteral("NoAudioToast"));
                                  }
                              });
}

}  // namespace luxa::shell
