#pragma once
// Error reports and the error log.
//
// reportError is the one way an error reaches the log, from every thread: the
// catch sites of workers, listeners, ticks and timers and the error handler of
// every scheduler (reportErrorsOf) all end here. C++ exceptions carry no stack,
// so one is captured (platform diagnostics) where the error is reported. The hook
// installed at start (installErrorLogHook) appends every report to
// "error_log.txt" in the user folder, then passes it on to the default
// presentation (a debug print). The hook is swapped and called safely, and
// entries are appended whole, never interleaved.
//
// An error that comes back every tick would fill the disk, so each thread logs
// an error text once and then counts its repeats (RepeatedErrorCounter): the
// count is written as an entry of its own, "<error> (repeated N times)" (N: the
// occurrences after the logged one), when N reaches 10, 100, 1000 and so on, and
// when the run ends - the error stays away for a minute (the count is written
// just before the error is logged again) or the thread ends.
//
// Entry format (UTF-8):
//   2025-03-03 09:05:07  ---<error>----------\n<filtered stack> --- \n\n

#include <cstdint>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/StackTrace.h"
#include "time/Scheduler.h"

namespace luxa::model {

struct ErrorReport {
    std::string error;
    std::string stack;  // empty: the report carries no stack
};

// The calling thread's stack, one frame a line, innermost first, without the
// frames of captureStack and the `skipFrames` callers above it.
using diagnostics::captureStack;

using ErrorHook = std::function<void(const ErrorReport&)>;

// Replaces the process-wide hook (an empty hook restores the default
// presentation) and returns the previous one.
ErrorHook setErrorHook(ErrorHook hook);

// Hands the report to the hook as it is (no repeat counting). Never throws.
void reportError(const ErrorReport& report) noexcept;
// Reports `error` with the stack of the caller, once per run of repeats on this
// thread (see above). Never throws.
void reportError(std::string_view error) noexcept;
// The same for a caught exception: "<where>: <its text>" (only its text when
// `where` is empty).
void reportError(const std::exception_ptr& error, std::string_view where) noexcept;

// Every exception thrown by a callback of `scheduler` is reported with `where`.
void reportErrorsOf(Scheduler& scheduler, std::string where);

// Runs `step`; anything it throws is reported with `where`. False when it threw.
bool runReportingErrors(const std::function<void()>& step, std::string_view where = {}) noexcept;

// Decides which occurrences of an error are written to the log (one thread's
// table; see the top of this file for the rule).
class RepeatedErrorCounter {
public:
    static constexpr Millis kQuietPeriod{60'000};
    // Distinct errors remembered; the oldest one is dropped (its count written)
    // to make room.
    static constexpr std::size_t kMaxErrors = 64;

    explicit RepeatedErrorCounter(const Clock& clock) : clock_(clock) {}

    // The entries to write for one more occurrence of `error`, in order: none
    // while it is only counted.
    std::vector<std::string> note(const std::string& error);
    // The counts not written yet ("<error> (repeated N times)"); forgets them.
    std::vector<std::string> takeUnwrittenCounts();
    // Forgets every error, written or not.
    void forget() { runs_.clear(); }

private:
    struct Run {
        MonotonicTime lastSeen;
        std::uint64_t repeats = 0;       // occurrences after the logged one
        std::uint64_t nextCheckpoint = 10;
        bool countWritten = true;        // no repeat since the last entry
    };
    static std::string countEntry(const std::string& error, std::uint64_t repeats);
    void dropOldest(std::vector<std::string>& entries);

    const Clock& clock_;
    std::map<std::string, Run> runs_;
};

// The default presentation: a debug print on stderr.
void presentError(const ErrorReport& report) noexcept;

// The stack's lines without those of the UI toolkit's own libraries, joined
// with line breaks.
std::string filterErrorStack(std::string_view stack);

// The full entry for a report made at `localTime`.
std::string formatErrorLogEntry(const ErrorReport& report, const std::tm& localTime);

class ErrorLog {
public:
    explicit ErrorLog(std::filesystem::path userFolder) : userFolder_(std::move(userFolder)) {}

    // userFolder/"error_log.txt"; creates the file (and its folder) when nothing
    // is there.
    std::filesystem::path errorLogPath() const;
    // Nothing for a report without a stack; else appends its entry stamped with
    // the current local time, never through a link. A log that cannot be
    // written is reported on stderr.
    void appendErrorLogEntry(const ErrorReport& report) const;

private:
    std::filesystem::path userFolder_;
};

// Forgets this thread's repeated errors, so a test sees its own first report.
void forgetRepeatedErrorsForTesting();

// Installs the process-wide hook that appends to the error log in `userFolder`
// and then presents the report.
void installErrorLogHook(const std::filesystem::path& userFolder);

// The text of the exception in flight or of `error` ("unknown error" for a
// non-standard one).
std::string describeException(const std::exception_ptr& error);

}  // namespace luxa::model
