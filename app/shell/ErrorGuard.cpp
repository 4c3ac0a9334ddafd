/*
 * Passes main-thread errors straight to the model's reporting functions and keeps no state, so no
 * second error path exists here.
 */
#include "shell/ErrorGuard.h"

#include "model/ErrorLog.h"

namespace luxa::shell {

void reportSchedulerErrors(Scheduler& scheduler) {
    model::reportErrorsOf(scheduler, {});
}

void reportException(const std::exception_ptr& error) noexcept {
    model::reportError(error, {});
}

bool runReportingErrors(const std::function<void()>& step) noexcept {
    return model::runReportingErrors(step);
}

}  // namespace luxa::shell
