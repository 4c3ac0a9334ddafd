#pragma once
// The calling thread's stack as text, for error reports: C++ exceptions carry
// none, so the place that reports an error captures its own.

#include <string>

namespace luxa::diagnostics {

// One frame a line ("#0 module(function+0x12) [0x...]"), innermost first,
// without the frame of this function and the `skipFrames` callers above it.
// Empty when the platform cannot walk the stack.
std::string captureStack(int skipFrames = 0);

}  // namespace luxa::diagnostics
