#pragma once
// Errors of the main thread: where they go and the guard around the start.
//
// The model's error log hook (installErrorLogHook) makes every reported error
// land in "error_log.txt" in the user folder; reportSchedulerErrors routes the
// errors of the main thread's timer callbacks there too. runReportingErrors runs
// a step (the start sequence, an exit step) and reports anything it throws, with
// the stack of the place it was caught, instead of letting it escape. All three
// go through the model's one reporting path (reportError), as the workers do.

#include <exception>
#include <functional>

#include "time/Scheduler.h"

namespace luxa::shell {

// Every error thrown by a callback of `scheduler` is reported (reportException).
void reportSchedulerErrors(Scheduler& scheduler);

// Reports `error` with the caller's stack. Never throws.
void reportException(const std::exception_ptr& error) noexcept;

// Runs `step`; anything it throws is reported. False when it threw.
bool runReportingErrors(const std::function<void()>& step) noexcept;

}  // namespace luxa::shell
