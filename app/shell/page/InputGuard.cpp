/*
 * Runs one input step and turns an exception into a log entry, a notice and a false result.
 */
#include "shell/page/InputGuard.h"

#include <QString>
#include <QWidget>

#include <exception>

#include "model/ErrorLog.h"
#include "shell/dialogs/Toast.h"
#include "shell/page/LanguageState.h"

namespace luxa::shell {

bool runInput(QWidget* context, const LanguageState& language, const std::function<void()>& step) noexcept {
    try {
        if (step) step();
        return true;
    } catch (...) {
        model::reportError(std::current_exception(), "input");
    }
    // A throw from the translation or the toast must stop here too, since leaving a noexcept
    // function ends the program.
    try {
        showToast(context, QString::fromStdString(language.translate("actionFailed")));
    } catch (...) {
        model::reportError(std::current_exception(), "input notice");
    }
    return false;
}

}  // namespace luxa::shell
