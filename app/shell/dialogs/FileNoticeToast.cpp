/*
 * Turns file notices into toasts. The listener may be called on any thread, so it only copies the
 * notice into a call queued on the application object. That call runs on the application's thread,
 * where it checks the window, builds the text and shows the toast.
 */
#include "shell/dialogs/FileNoticeToast.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "shell/dialogs/Toast.h"
#include "shell/page/LanguageState.h"

namespace luxa::shell {

std::string fileNoticeText(const model::FileNotice& notice, const LanguageState& language) {
    // The fallback for every problem other than the two below. A Damaged notice for "a.json" gives
    // the translation of "fileDamaged" followed by ": a.json".
    const char* key = "fileNotSaved";
    if (notice.problem == model::FileProblem::Unreadable) key = "fileUnreadable";
    if (notice.problem == model::FileProblem::Damaged) key = "fileDamaged";
    return language.translate(key) + ": " + notice.fileName;
}

void showFileNoticesOver(QWidget& window, const LanguageState& language) {
    QPointer<QWidget> guarded(&window);
    const LanguageState* words = &language;
    model::setFileNoticeListener([guarded, words](const model::FileNotice& notice) {
        // The application object outlives every thread that notices; the window
        // is looked at on its own thread only.
        QCoreApplication* app = QCoreApplication::instance();
        // Without an application object there is no thread to hand the notice to, so it is
        // dropped.
        if (app == nullptr) return;
        QMetaObject::invokeMethod(
            app,
            [guarded, words, notice] {
                // The window may be destroyed while the call waits in the queue. This test also
                // covers the language pointer, which is only promised to live as long as the
                // window.
                if (!guarded) return;
                if (Toast* toast = showToast(guarded, QString::fromStdString(fileNoticeText(notice, *words)))) {
                    toast->setObjectName(QStringLiteral("FileNoticeToast"));
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace luxa::shell
