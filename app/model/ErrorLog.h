#pragma once
// Error reports and the error log.
//
// reportError hands an error with its stack to the process-wide error hook. C++
// exceptions carry no stack, so one is captured (glibc backtrace) where the error
// is reported. The hook installed at start (installErrorLogHook) appends every
// report to "error_log.txt" in the user folder, then passes it on to the default
// presentation (a debug print). Reports may come from any thread: the hook is
// swapped and called safely, and entries are appended whole, never interleaved.
//
// Entry format (UTF-8):
//   2025-03-03 09:05:07  ---<error>----------\n<filtered stack> --- \n\n

#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace luxa::model {

struct ErrorReport {
    std::string error;
    std::string stack;  // empty: the report carries no stack
};

// The calling thread's stack, one frame a line, innermost first, without the
// frames of this function and the `skipFrames` callers above it.
std::string captureStack(int skipFrames = 0);

using ErrorHook = std::function<void(const ErrorReport&)>;

// Replaces the process-wide hook (an empty hook restores the default
// presentation) and returns the previous one.
ErrorHook setErrorHook(ErrorHook hook);

// Hands the report to the hook. Never throws.
void reportError(const ErrorReport& report) noexcept;
// Reports `error` with the stack of the caller.
void reportError(std::string_view error) noexcept;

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

    // userFolder/"error_log.txt"; creates the file (and its folder) when missing.
    std::filesystem::path errorLogPath() const;
    // Nothing for a report without a stack; else appends its entry stamped with
    // the current local time. A log that cannot be written is reported on stderr.
    void appendErrorLogEntry(const ErrorReport& report) const;

private:
    std::filesystem::path userFolder_;
};

// Installs the hook that appends to the error log in `userFolder` and then
// presents the report.
void installErrorLogHook(const std::filesystem::path& userFolder);

// The text of the exception in flight or of `error` ("unknown error" for a
// non-standard one).
std::string describeException(const std::exception_ptr& error);

}  // namespace luxa::model
