#include "model/ErrorLog.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>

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

// "module(mangled+0x12) [0x...]" -> "module(demangled+0x12) [0x...]".
std::string demangleFrame(const char* frame) {
    std::string text(frame);
    const auto open = text.find('(');
    const auto plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled) return text;
    return text.substr(0, open + 1) + demangled.get() + text.substr(plus);
}

bool isToolkitFrame(std::string_view line) {
    // The UI toolkit's own libraries; their frames tell nothing about our error.
    return line.find("libQt6") != std::string_view::npos || line.find("libQt5") != std::string_view::npos;
}

std::string twoDigits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

std::string captureStack(int skipFrames) {
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    if (count <= 0) return {};
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    if (!symbols) return {};
    std::string stack;
    const int first = 1 + (skipFrames > 0 ? skipFrames : 0);  // frame 0 is this function
    for (int i = first; i < count; ++i) {
        stack += "#" + std::to_string(i - first) + " " + demangleFrame(symbols.get()[i]) + "\n";
    }
    return stack;
}

ErrorHook setErrorHook(ErrorHook hook) {
    std::lock_guard lock(hookMutex());
    ErrorHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

void presentError(const ErrorReport& report) noexcept {
    std::fprintf(stderr, "error: %s\n", report.error.c_str());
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
        std::fprintf(stderr, "error hook failed while reporting: %s\n", report.error.c_str());
    }
}

void reportError(std::string_view error) noexcept {
    try {
        reportError(ErrorReport{std::string(error), captureStack(1)});
    } catch (...) {
        std::fprintf(stderr, "error: %.*s\n", static_cast<int>(error.size()), error.data());
    }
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
    entry += report.error;
    entry += "----------\n";
    entry += filterErrorStack(report.stack);
    entry += " --- \n\n";
    return entry;
}

std::filesystem::path ErrorLog::errorLogPath() const {
    const auto path = userFolder_ / "error_log.txt";
    std::error_code ec;
    std::filesystem::create_directories(userFolder_, ec);
    if (!std::filesystem::exists(path, ec)) std::ofstream(path, std::ios::app);
    return path;
}

void ErrorLog::appendErrorLogEntry(const ErrorReport& report) const {
    if (report.stack.empty()) return;
    try {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        const std::string entry = formatErrorLogEntry(report, local);

        std::lock_guard lock(appendMutex());
        std::ofstream out(errorLogPath(), std::ios::binary | std::ios::app);
        out << entry;
        out.flush();
        if (!out) std::fprintf(stderr, "could not write the error log in %s\n", userFolder_.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "could not write the error log: %s\n", e.what());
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
