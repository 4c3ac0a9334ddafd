/*
 * Turns the calling thread's stack into text, one numbered line a frame, innermost first. Both
 * platform variants of captureStack collect raw addresses and use firstFrame to decide where
 * output starts. The Windows one prints the addresses; the other looks up symbol text and passes
 * each line through demangleFrame.
 */
#include "diagnostics/StackTrace.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <cxxabi.h>
#include <execinfo.h>
#endif

namespace luxa::diagnostics {
namespace {

// Skipped frames count towards this limit: skipFrames of 2 leaves at most 61 lines.
constexpr int kMaxFrames = 64;

int firstFrame(int skipFrames) {
    return 1 + (skipFrames > 0 ? skipFrames : 0);  // frame 0 is captureStack itself
}

#ifndef _WIN32
// "module(mangled+0x12) [0x...]" -> "module(demangled+0x12) [0x...]".
std::string demangleFrame(const char* frame) {
    std::string text(frame);
    const auto open = text.find('(');
    const auto plus = text.find('+', open == std::string::npos ? 0 : open);
    // A frame like "module(+0x12)" has no name between the bracket and the plus, so it is returned
    // unchanged.
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    // Plain C function names fail to demangle and keep their original text.
    if (status != 0 || !demangled) return text;
    return text.substr(0, open + 1) + demangled.get() + text.substr(plus);
}
#endif

}  // namespace

#ifdef _WIN32

// Without debug symbols at hand the frames are plain addresses; with the module
// map of the crash they still name the place.
std::string captureStack(int skipFrames) {
    void* frames[kMaxFrames];
    const int first = firstFrame(skipFrames);
    const USHORT count = ::CaptureStackBackTrace(0, kMaxFrames, frames, nullptr);
    std::string stack;
    for (int i = first; i < static_cast<int>(count); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "#%d [%p]\n", i - first, frames[i]);
        stack += line;
    }
    return stack;
}

#else

std::string captureStack(int skipFrames) {
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    if (count <= 0) return {};
    // backtrace_symbols returns one allocated block holding both pointers and strings, so only the
    // array itself is freed.
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    if (!symbols) return {};
    std::string stack;
    const int first = firstFrame(skipFrames);
    for (int i = first; i < count; ++i) {
        stack += "#" + std::to_string(i - first) + " " + demangleFrame(symbols.get()[i]) + "\n";
    }
    return stack;
}

#endif

}  // namespace luxa::diagnostics
