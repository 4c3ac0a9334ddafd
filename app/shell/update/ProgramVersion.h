#pragma once
// The running program's version ("1.2.0"), fixed by the build.

#include <string>

namespace luxa::shell {

std::string programVersion();

}  // namespace luxa::shell
