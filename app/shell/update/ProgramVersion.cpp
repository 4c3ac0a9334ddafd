#include "shell/update/ProgramVersion.h"

namespace luxa::shell {

// Returns the text the build supplies through the LUXA_PROGRAM_VERSION macro.
std::string programVersion() { return LUXA_PROGRAM_VERSION; }

}  // namespace luxa::shell
