#include "shell/ErrorGuard.h"

#include "model/ErrorLog.h"

namespace luxa::shell {

void reportSchedulerErrors(Scheduler& scheduler) {
    scheduler.setErrorHandler([](std::exception_ptr error) { reportException(error); });
}

void reportException(const std::exception_ptr& error) noexcept {
    try {
        // C++ exceptions carry no stack: the one of the place that caught it is
        // the closest there is (and what makes the report reach the log).
        model::reportError(model::ErrorReport{model::describeException(error), model::captureStack(1)});
    } catch (...) {
        model::reportError("an error could not be described");
    }
}

bool runReportingErrors(const std::function<void()>& step) noexcept {
    try {
        step();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

}  // namespace luxa::shell
