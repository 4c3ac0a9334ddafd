#include "model/ErrorLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>

#include "diagnostics/LocalTime.h"
#include "files/LocalFiles.h"
#include "diagnostics/LogText.h"

namespace luxa::model {
namespace {

// Never destroyed: writer threads may still report while the process exits.
std::mutex& hookMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

ErrorHook& currentHook() {
    static auto* hook = new ErrorHook;
    return *hook;
}

// One lock for every append to any error log, so entries written by different
// threads never interleave.
std::mutex& appendMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

bool isToolkitFrame(std::string_view line) {
    // The UI toolkit's own libraries; their frames tell nothing about our error.
    return line.find("libQt6") != std::string_view::npos || line.find("libQt5") != std::string_view::npos;
}

std::string twoDigits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

ErrorHook setErrorHook(ErrorHook hook) {
    std::lock_guard lock(hookMutex());
    ErrorHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

void presentError(const ErrorReport& report) noexcept {
    try {
        std::fprintf(stderr, "error: %s\n", diagnostics::escapeControlCharacters(report.error).c_str());
    } catch (...) {
        std::fprintf(stderr, "error: an error could not be presented\n");
    }
}

void reportError(const ErrorReport& report) noexcept {
    try {
        ErrorHook hook;
        {
            std::lock_guard lock(hookMutex());
            hook = currentHook();
        }
        if (hook) {
            hook(report);
        } else {
            presentError(report);
        }
    } catch (...) {
        std::fprintf(stderr, "error hook failed while reporting an error\n");
    }
}

namespace {

class SteadyClock final : public Clock {
public:
    MonotonicTime now() const override { return std::chrono::steady_clock::now(); }
};

// Set when this thread's table is gone (plain bool: never destroyed itself), so
// reports from later thread-exit clean-up go to the hook uncounted.
thread_local bool threadCounterGone = false;

// This thread's repeat table. When the thread ends, the counts not yet written
// go to the log, so a run that lasted to the end is not lost.
struct ThreadErrorCounter {
    SteadyClock clock;
    RepeatedErrorCounter counter{clock};
    ~ThreadErrorCounter() {
        threadCounterGone = true;
        try {
            for (const auto& entry : counter.takeUnwrittenCounts()) reportError(ErrorReport{entry, captureStack(1)});
        } catch (...) {
        }
    }
};

RepeatedErrorCounter& threadErrorCounter() {
    thread_local ThreadErrorCounter holder;
    return holder.counter;
}

void reportCounted(const std::string& error, const std::string& stack) {
    if (threadCounterGone) {
        reportError(ErrorReport{error, stack});
        return;
    }
    for (auto& entry : threadErrorCounter().note(error)) reportError(ErrorReport{std::move(entry), stack});
}

}  // namespace

void forgetRepeatedErrorsForTesting() {
    if (!threadCounterGone) threadErrorCounter().forget();
}

void reportError(std::string_view error) noexcept {
    try {
        reportCounted(std::string(error), captureStack(1));
    } catch (...) {
        std::fprintf(stderr, "error: an error could not be reported\n");
    }
}

void reportError(const std::exception_ptr& error, std::string_view where) noexcept {
    try {
        std::string text = describeException(error);
        if (!where.empty()) text = std::string(where) + ": " + text;
        // C++ exceptions carry no stack: the one of the place that caught it is
        // the closest there is.
        reportCounted(text, captureStack(1));
    } catch (...) {
        std::fprintf(stderr, "error: an error could not be described\n");
    }
}

void reportErrorsOf(Scheduler& scheduler, std::string where) {
    scheduler.setErrorHandler([where = std::move(where)](std::exception_ptr error) { reportError(error, where); });
}

bool runReportingErrors(const std::function<void()>& step, std::string_view where) noexcept {
    try {
        step();
        return true;
    } catch (...) {
        reportError(std::current_exception(), where);
        return false;
    }
}

std::string RepeatedErrorCounter::countEntry(const std::string& error, std::uint64_t repeats) {
    return error + " (repeated " + std::to_string(repeats) + (repeats == 1 ? " time)" : " times)");
}

std::vector<std::string> RepeatedErrorCounter::note(const std::string& error) {
    std::vector<std::string> entries;
    const MonotonicTime now = clock_.now();
    auto found = runs_.find(error);
    if (found != runs_.end() && now - found->second.lastSeen < kQuietPeriod) {
        Run& run = found->second;
        run.lastSeen = now;
        ++run.repeats;
        run.countWritten = false;
        if (run.repeats == run.nextCheckpoint) {
            entries.push_back(countEntry(error, run.repeats));
            run.countWritten = true;
            if (run.nextCheckpoint <= UINT64_MAX / 10) run.nextCheckpoint *= 10;
        }
        return entries;
    }
    if (found != runs_.end()) {
        // The earlier run ended a while ago: its count first, then a new run.
        if (!found->second.countWritten) entries.push_back(countEntry(error, found->second.repeats));
        runs_.erase(found);
    } else if (runs_.size() >= kMaxErrors) {
        dropOldest(entries);
    }
    runs_.emplace(error, Run{now});
    entries.push_back(error);
    return entries;
}

void RepeatedErrorCounter::dropOldest(std::vector<std::string>& entries) {
    const auto oldest = std::min_element(runs_.begin(), runs_.end(), [](const auto& a, const auto& b) {
        return a.second.lastSeen < b.second.lastSeen;
    });
    if (oldest == runs_.end()) return;
    if (!oldest->second.countWritten) entries.push_back(countEntry(oldest->first, oldest->second.repeats));
    runs_.erase(oldest);
}

std::vector<std::string> RepeatedErrorCounter::takeUnwrittenCounts() {
    std::vector<std::string> entries;
    for (auto& [error, run] : runs_) {
        if (!run.countWritten) entries.push_back(countEntry(error, run.repeats));
        run.countWritten = true;
    }
    return entries;
}

std::string filterErrorStack(std::string_view stack) {
    std::string result;
    bool first = true;
    std::size_t start = 0;
    while (start <= stack.size()) {
        auto end = stack.find('\n', start);
        if (end == std::string_view::npos) end = stack.size();
        const auto line = stack.substr(start, end - start);
        if (!isToolkitFrame(line)) {
            if (!first) result += '\n';
            result += line;
            first = false;
        }
        start = end + 1;
    }
    return result;
}

std::string formatErrorLogEntry(const ErrorReport& report, const std::tm& t) {
    std::string entry = std::to_string(t.tm_year + 1900) + "-" + twoDigits(t.tm_mon + 1) + "-" +
                        twoDigits(t.tm_mday) + " " + twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min) +
                        ":" + twoDigits(t.tm_sec);
    entry += "  ---";
    entry += diagnostics::escapeControlCharacters(report.error);
    entry += "----------\n";
    entry += filterErrorStack(report.stack);
    entry += " --- \n\n";
    return entry;
}

std::filesystem::path ErrorLog::errorLogPath() const {
    const auto path = userFolder_ / "error_log.txt";
    std::error_code ec;
    std::filesystem::create_directories(userFolder_, ec);
    files::createFileIfMissing(path);
    return path;
}

void ErrorLog::appendErrorLogEntry(const ErrorReport& report) const {
    if (report.stack.empty()) return;
    try {
        const std::string entry = formatErrorLogEntry(report, diagnostics::localTimeNow());

        std::lock_guard lock(appendMutex());
        // Told once, and again only after an append has worked in between: every
        // report of a program whose log stays unwritable would repeat it.
        static bool failureTold = false;  // guarded by appendMutex
        // Never through a link: a linked log would grow a file outside the folder.
        if (const auto error = files::appendToFile(errorLogPath(), entry)) {
            if (!failureTold) {
                std::fprintf(stderr, "could not write the error log in %s: %s\n",
                             diagnostics::escapeControlCharacters(userFolder_.string()).c_str(), error.message().c_str());
            }
            failureTold = true;
        } else {
            failureTold = false;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "could not write the error log: %s\n", diagnostics::escapeControlCharacters(e.what()).c_str());
    }
}

void installErrorLogHook(const std::filesystem::path& userFolder) {
    setErrorHook([log = ErrorLog(userFolder)](const ErrorReport& report) {
        log.appendErrorLogEntry(report);
        presentError(report);
    });
}

std::string describeException(const std::exception_ptr& error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace luxa::model
