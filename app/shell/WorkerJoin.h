#pragma once
// The end of the worker threads at the exit.
//
// The main thread waits for the killed workers with one deadline. A worker that
// is still running then (stuck in a port, a capture, a native call) is reported to
// the error log, and the process ends at once, after flushing what it has
// written: running the static destructors would tear down objects that worker
// may still use.

#include "device/QtWorkerRuntime.h"
#include "time/Scheduler.h"

namespace luxa::shell {

// Returns once every worker thread of `runtime` has ended; otherwise, `timeout`
// later, ends the process with `exitCode` (endProcessNow).
void joinWorkersOrEndProcess(device::QtWorkerRuntime& runtime, Millis timeout, int exitCode);

// Ends the process with `exitCode` without running static destructors or atexit
// handlers. The file writes still queued (stores) and the standard streams are
// flushed first; the error log is written as each report comes.
[[noreturn]] void endProcessNow(int exitCode);

}  // namespace luxa::shell
